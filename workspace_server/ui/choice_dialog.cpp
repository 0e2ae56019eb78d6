/*
 * Lays out the selector dialogs: an optional prompt, the list view, any widgets added below it,
 * then OK and Cancel. OK's enabled state is recomputed from acceptable_ on every selection change
 * and whenever UpdateOk is called.
 */
#include "workspace_server/ui/choice_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace_server {

ChoiceDialog::ChoiceDialog(ChoiceList& list, const QString& caption, const QString& prompt,
                           ChoiceListView::Search search, QWidget* parent)
    : QDialog(parent), list_(list) {
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    layout_ = new QVBoxLayout(this);
    if (!prompt.isEmpty()) {
        auto* label = new QLabel(prompt, this);
        label->setObjectName("prompt");
        // Plain text, so the prompt is shown literally and never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout_->addWidget(label);
    }
    listView_ = new ChoiceListView(list_, search, this);
    layout_->addWidget(listView_, 1);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout_->addWidget(buttons_);
    OkButton()->setDefault(true);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(listView_, &ChoiceListView::SelectionChanged, this, &ChoiceDialog::UpdateOk);
    // Activating a row accepts only while OK is enabled, so it follows the same rule as the
    // button.
    connect(listView_, &ChoiceListView::RowActivated, this, [this] {
        if (OkButton()->isEnabled()) {
            accept();
        }
    });
    // The default rule; a subclass replaces it through SetAcceptable.
    acceptable_ = [this] { return !list_.Selected().empty(); };
    resize(520, 460);
    // Called once here so that OK starts disabled while nothing is chosen.
    UpdateOk();
}

QPushButton* ChoiceDialog::OkButton() const {
    return buttons_->button(QDialogButtonBox::Ok);
}

void ChoiceDialog::AddBelowList(QWidget* widget) {
    // Inserting just before the button box keeps added widgets between the list and the buttons,
    // in the order they are added.
    layout_->insertWidget(layout_->indexOf(buttons_), widget);
}

void ChoiceDialog::SetAcceptable(std::function<bool()> acceptable) {
    acceptable_ = std::move(acceptable);
    UpdateOk();
}

void ChoiceDialog::UpdateOk() {
    OkButton()->setEnabled(acceptable_());
}

void ChoiceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    listView_->FocusTarget()->setFocus(Qt::OtherFocusReason);
}

} // namespace workspace_server
