/*
 * Builds the rename dialog on a ChoiceDialog over the model's case list and adds a new name field
 * below the list. Both the list and the field write into the CaseRenameModel, and OK asks the
 * model's CanAccept after each change.
 */
#include "workspace_server/ui/case_rename_dialog.h"

#include "workspace_server/services/core/name_rules.h"
#include "workspace_server/ui/ui_text.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

namespace workspace_server {

CaseRenameDialog::CaseRenameDialog(CaseRenameModel& model, QWidget* parent)
    : ChoiceDialog(model.Cases().List(), tr("Rename Case"), tr("Choose the case to rename:"),
                   ChoiceListView::Search::Hidden, parent),
      model_(model) {
    auto* row = new QWidget(this);
    auto* form = new QFormLayout(row);
    form->setContentsMargins(0, 0, 0, 0);
    newName_ = new QLineEdit(row);
    newName_->setObjectName("newName");
    // The server's limit, so that a longer name is never typed only to be refused.
    newName_->setMaxLength(static_cast<int>(kMaxCaseNameLength));
    newName_->setText(ToQString(model_.TypedName()));
    form->addRow(tr("&New name:"), newName_);
    AddBelowList(row);
    connect(List(), &ChoiceListView::SelectionChanged, this, &CaseRenameDialog::OnCaseChosen);
    // Each keystroke stores the text in the model and checks OK again, so the model's name never
    // lags behind the field.
    connect(newName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.SetNewName(ToUtf8String(text));
        UpdateOk();
    });
    SetAcceptable([this] { return model_.CanAccept(); });
    resize(420, 360);
}

void CaseRenameDialog::OnCaseChosen() {
    model_.StartNewNameFromChoice();
    newName_->setText(ToQString(model_.TypedName()));
    // With the whole name selected, the first key typed replaces the old name.
    newName_->selectAll();
    UpdateOk();
}

void CaseRenameDialog::showEvent(QShowEvent* event) {
    ChoiceDialog::showEvent(event);
    // A case already chosen before showing moves focus past the list, where ChoiceDialog put it,
    // to the name field.
    if (!model_.OldName().empty()) {
        newName_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace workspace_server
