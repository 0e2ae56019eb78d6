/*
 * A one-line prompt whose OK can be vetoed. RefuseWhen stores a check and a message, and accept
 * runs the check on the current text before closing. Without RefuseWhen, any text, empty included,
 * is accepted.
 */
#include "dialogs/reference/text_prompt_dlg.h"

#include "platform/ui_host.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextPromptDlg::TextPromptDlg(const QString& caption, const QString& prompt, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    edit_ = new QLineEdit(this);
    auto* label = new QLabel(prompt, this);
    // The buddy lets a mnemonic in the prompt label move focus to the text box.
    label->setBuddy(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

std::string TextPromptDlg::Text() const {
    return edit_->text().toStdString();
}

void TextPromptDlg::RefuseWhen(std::function<bool(const std::string&)> refused,
                               std::string message) {
    refused_ = std::move(refused);
    refusal_ = std::move(message);
}

void TextPromptDlg::accept() {
    // A refused text shows the stored message as a warning and returns before QDialog::accept, so
    // the dialog stays open.
    if (refused_ && refused_(Text())) {
        platform::CurrentUiHost().ShowMessage(
            {refusal_, "", platform::MessageIcon::Warning, platform::MessageButtons::Ok});
        // Focus and selection return to the refused text so the user can type over it.
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    QDialog::accept();
}
