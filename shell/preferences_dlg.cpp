/*
 * Builds the dialog that picks the datasheet client, Excel or the legacy editor, and stores the
 * choice as a number in the user's settings. Whether the key exists decides the first state. With
 * no key, Excel is preselected and the dialog can only end with OK. Otherwise the stored number
 * picks the radio button. OK writes the choice only when it differs from what is stored.
 */
#include "shell/preferences_dlg.h"

#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/error_info.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Whether the user ever stored a choice: the key exists in the user branch.
bool ChoiceKeyExists() {
    SettingsKey key;
    return Succeeded(
        key.Open(SettingsKeyPath(PreferencesDlg::kDatasheetEditorKey), KeyAccess::Read));
}

// The stored number; 2 (neither choice) when there is none.
std::uint32_t StoredType() {
    // A read failure and a missing value both give 2, which matches neither constant.
    std::uint32_t type = 2;
    if (Failed(ReadSettingNumber(PreferencesDlg::kDatasheetEditorKey, PreferencesDlg::kTypeValue,
                                 SettingsScope::User, type))) {
        platform::GetErrorInfo();
        return 2;
    }
    return type;
}

} // namespace

PreferencesDlg::PreferencesDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Preferences");
    auto* group = new QGroupBox("Datasheet client application", this);
    excel_ = new QRadioButton("Excel", group);
    excel_->setObjectName("excel");
    legacy_ = new QRadioButton("Legacy (workbench)", group);
    legacy_->setObjectName("legacy");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(excel_);
    groupLayout->addWidget(legacy_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    if (!ChoiceKeyExists()) {
        // The first opening must end with a choice stored.
        cancel_->setEnabled(false);
        excel_->setChecked(true);
    } else if (StoredType() == kExcel) {
        excel_->setChecked(true);
    } else {
        legacy_->setChecked(true);
    }
}

void PreferencesDlg::accept() {
    // On a first opening nothing is stored, so StoredType gives 2. Either choice (0 or 1) then
    // differs from it and is written, which creates the key.
    const std::uint32_t chosen = excel_->isChecked() ? kExcel : kLegacy;
    if (chosen != StoredType()) {
        WriteSettingNumber(kDatasheetEditorKey, kTypeValue, chosen);
    }
    QDialog::accept();
}

void PreferencesDlg::reject() {
    // With Cancel disabled, Escape and the close button do nothing, so only OK ends a first
    // opening.
    if (cancel_->isEnabled()) {
        QDialog::reject();
    }
}
