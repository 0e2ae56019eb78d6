#pragma once

#include "platform/hresult.h"
#include "views/folder/row_filters/filter_rule.h"

#include <QDialog>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The dialog in which the user writes one filter: its name, its description and its rules.
// It edits the stored filter at its index (a new one at the end of the list when adding),
// and OK writes the filter there.
class CAddEditFilter : public QDialog {
    Q_OBJECT

public:
    // `columnNames` are the DisplayNames of the stored columns of the same view kind, in
    // order; `pipe` picks the pipe view's filters.
    CAddEditFilter(bool pipe, int index, bool edit, std::vector<std::string> columnNames,
                   QWidget* parent = nullptr);

    const std::vector<FilterRule>& Rules() const { return rules_; }

    // Saves; a failed save is shown in the error dialog and the dialog stays open.
    void accept() override;

private:
    HRESULT SaveData();
    void LoadFilter();
    void ShowRules();
    void SelectRule(int row);
    void OnRuleSelected(int row);
    void OnAdd();
    void OnUpdate();
    void OnDelete();
    FilterRule RuleFromControls() const;
    void UpdateButtons();

    bool pipe_;
    int index_;
    std::vector<FilterRule> rules_;

    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QComboBox* column_ = nullptr;
    QButtonGroup* choices_ = nullptr;
    QLineEdit* value_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* update_ = nullptr;
    QListWidget* ruleList_ = nullptr;
    QPushButton* ok_ = nullptr;
};
