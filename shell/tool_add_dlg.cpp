/*
 * Asks for one program path, which can be typed into the edit or filled in from the host's
 * open-file dialog. Command() reads the path back as UTF-8 once the dialog has closed.
 */
#include "shell/tool_add_dlg.h"

#include "platform/ui_host.h"
#include "shell/widget_text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CToolAddDlg::CToolAddDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Add Tool");
    command_ = new QLineEdit(this);
    command_->setObjectName("command");
    command_->setMinimumWidth(320);
    auto* label = new QLabel("C&ommand:", this);
    // The label's mnemonic moves the focus to the edit.
    label->setBuddy(command_);
    browse_ = new QPushButton("&Browse...", this);
    browse_->setObjectName("browse");
    // Browse is kept from becoming the default button when it has focus, so Enter still accepts
    // the dialog.
    browse_->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, &CToolAddDlg::OnBrowse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(command_, 1);
    row->addWidget(browse_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

std::string CToolAddDlg::Command() const {
    return ToUtf8(command_->text());
}

void CToolAddDlg::OnBrowse() {
    platform::FileDialogRequest request;
    request.caption = "Browse";
    // The file dialog starts at whatever is typed now. With nothing typed it opens in /usr/bin
    // instead.
    request.fileName = Command();
    request.filter = kProgramFilter;
    if (request.fileName.empty()) {
        request.directory = "/usr/bin";
    }
    // A cancelled choice leaves the typed text as it was.
    if (std::optional<std::string> chosen = platform::CurrentUiHost().ChooseOpenFile(request)) {
        command_->setText(ToQString(*chosen));
    }
}
