/*
 * Lets the user pick between the plain attribute view and a named class view listed by a server
 * selector component. The constructor builds the radio buttons and the list, fills the list from
 * the selector and preselects `current`. accept then asks the selector for the chosen view and
 * stores it in chosen_. If the selector cannot be created or set up, it is dropped and the class
 * view option is disabled, leaving an empty list and the attribute view.
 */
#include "dialogs/objects/class_view_selector_dlg.h"

#include "dialogs/common/dialog_units.h"
#include "platform/component_registry.h"
#include "platform/ui_host.h"
#include "server/component_names.h"
#include "server/selector_components.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Where the picker may keep the user's choices.
constexpr const char* kSettingsPath = "\\ZOVezazuze";

} // namespace

CClassViewSelectorDlg::CClassViewSelectorDlg(const WorkspacePtr& workspace,
                                             const std::string& current, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Select Class View"));
    attributeView_ = new QRadioButton(tr("Attribute View"), this);
    classView_ = new QRadioButton(tr("Class View"), this);
    picker_ = new QListWidget(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(attributeView_);
    layout->addWidget(classView_);
    layout->addWidget(picker_);
    layout->addWidget(buttons);

    // The list is filled before the row-changed handler is connected, so preselecting `current`
    // does not itself check the class view button; the starting button is chosen below.
    FillPicker(workspace, current);
    // Choosing a class view in the list means the class view option.
    connect(picker_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            classView_->setChecked(true);
        }
    });
    connect(picker_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // A non-empty `current` that was not found leaves no current row and falls back to the
    // attribute view, as an empty one does.
    const bool showsClassView = !current.empty() && picker_->currentRow() >= 0;
    (showsClassView ? classView_ : attributeView_)->setChecked(true);
    // The width is at least 200 dialog units; the natural height is kept.
    resize(std::max(sizeHint().width(), DialogUnitsToPixels(*this, 200, 0).width()),
           sizeHint().height());
}

CClassViewSelectorDlg::~CClassViewSelectorDlg() = default;

void CClassViewSelectorDlg::FillPicker(const WorkspacePtr& workspace, const std::string& current) {
    std::int32_t count = 0;
    // Any failing step, including a null selector from a create that succeeded, drops the selector
    // so that accept never uses a partly set-up one.
    if (Failed(platform::ComponentRegistry::Instance().CreateInstance(
            component_names::kClassViewSelector, selector_)) ||
        !selector_ || Failed(selector_->Initialise(workspace, kSettingsPath)) ||
        Failed(selector_->GetCount(count))) {
        selector_.reset();
        classView_->setEnabled(false);
        return;
    }
    for (std::int32_t index = 0; index < count; ++index) {
        std::string name;
        // A name that cannot be read is skipped and gets no row.
        if (Succeeded(selector_->GetName(index, name))) {
            picker_->addItem(QString::fromStdString(name));
            if (name == current) {
                picker_->setCurrentRow(index);
            }
        }
    }
}

void CClassViewSelectorDlg::accept() {
    chosen_.clear();
    // With the attribute view checked, chosen_ stays empty and the dialog closes.
    if (classView_->isChecked()) {
        const int row = picker_->currentRow();
        // The selector's own answer becomes the result, not the list text. No row, no selector, a
        // failing call or an empty name shows the message and keeps the dialog open.
        if (row < 0 || !selector_ || Failed(selector_->Select(row)) ||
            Failed(selector_->GetSelectedClassView(chosen_)) || chosen_.empty()) {
            platform::CurrentUiHost().ShowMessage({"Please select a class view", "",
                                                   platform::MessageIcon::Information,
                                                   platform::MessageButtons::Ok});
            return;
        }
    }
    QDialog::accept();
}
