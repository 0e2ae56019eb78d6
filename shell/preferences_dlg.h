#pragma once

#include <QDialog>
#include <cstdint>

class QPushButton;
class QRadioButton;

// "Preferences": the datasheet client application, one 32-bit number in the user's
// settings (1 is "Excel", any other number the workbench's own editor).
class PreferencesDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kDatasheetEditorKey = "ZOVezazuze\\Settings\\DatasheetEditor";
    static constexpr const char* kTypeValue = "Type";
    static constexpr std::uint32_t kExcel = 1;
    static constexpr std::uint32_t kLegacy = 0;

    explicit PreferencesDlg(QWidget* parent = nullptr);

    QRadioButton* ExcelButton() const { return excel_; }
    QRadioButton* LegacyButton() const { return legacy_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Writes the choice only when it differs from the stored number.
    void accept() override;
    // While Cancel is disabled (nothing stored yet) neither Escape nor closing the window
    // dismisses the dialog: it ends with OK.
    void reject() override;

private:
    QRadioButton* excel_ = nullptr;
    QRadioButton* legacy_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
