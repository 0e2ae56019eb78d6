/*
 * Implements the New Workspace dialog. The name field is checked on every keystroke by the
 * problemOf callback, and a label shows the callback's answer. OK is enabled only when that answer
 * is empty. Name returns the trimmed text, which is also what the callback sees.
 */
#include "workspace_server/ui/new_workspace_dialog.h"

#include "workspace_server/ui/ui_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace_server {

NewWorkspaceDialog::NewWorkspaceDialog(std::function<std::string(const std::string&)> problemOf,
                                       QWidget* parent)
    : QDialog(parent), problemOf_(std::move(problemOf)) {
    setWindowTitle(tr("New Workspace"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName("name");
    form->addRow(tr("Workspace &name:"), name_);
    layout->addLayout(form);
    problem_ = new QLabel(this);
    problem_->setObjectName("problem");
    // Plain text, so a problem message containing markup characters is shown literally.
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    QPalette palette = problem_->palette();
    // A red text colour marks the label as an error message.
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    problem_->setPalette(palette);
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // As the default button it responds to Enter, but only while Check keeps it enabled.
    ok_->setDefault(true);
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(name_, &QLineEdit::textChanged, this, &NewWorkspaceDialog::Check);
    // Width fixed at 400, height taken from the layout's size hint.
    resize(400, sizeHint().height());
    // Runs once for the empty field, so OK starts in whatever state problemOf gives for an empty
    // name.
    Check();
}

std::string NewWorkspaceDialog::Name() const {
    return ToUtf8String(name_->text().trimmed());
}

void NewWorkspaceDialog::Check() {
    // The callback sees the trimmed name, so "  ws  " is checked as "ws". A field of only spaces
    // is checked as an empty name but still shows its problem, since the raw text is not empty.
    std::string problem = problemOf_(Name());
    // OK follows the answer even while the label stays blank.
    ok_->setEnabled(problem.empty());
    // An untouched field needs no scolding; the disabled OK says enough.
    problem_->setText(name_->text().isEmpty() ? QString() : ToQString(problem));
}

} // namespace workspace_server
