/*
 * Lets the user name a filter and edit its rules, then saves the filter to the folder or pipe
 * view's filter store at the given index. The rules live in rules_, and each change rebuilds the
 * list widget from them with ShowRules. A row is then selected, and OnRuleSelected shows its rule
 * in the column, choice and value controls. UpdateButtons enables Add, Update, Delete and OK only
 * when their needs are met. accept closes the dialog only after a successful save.
 */
#include "views/folder/row_filters/add_edit_filter.h"

#include "foundation/com_exception.h"
#include "views/folder/row_filters/filter_store.h"
#include "views/folder/row_filters/rule_list_delegate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr std::int32_t kMainWindow = 1;

// The choice buttons in the order the dialog shows them, with their object names.
struct Choice {
    int ruleType;
    const char* name;
};
// Each button's id in the group is its rule type, so checkedId reads the chosen type directly.
constexpr Choice kChoices[] = {
    {rule_types::kContains, "contains"},
    {rule_types::kIsGreater, "isGreater"},
    {rule_types::kIsLess, "isLess"},
    {rule_types::kIsEqual, "isEqual"},
};

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Not auto-default, so pressing Enter in the dialog does not press Add, Delete or Update.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

CAddEditFilter::CAddEditFilter(bool pipe, int index, bool edit,
                               std::vector<std::string> columnNames, QWidget* parent)
    : QDialog(parent), pipe_(pipe), index_(index) {
    setWindowTitle("Add Filter");

    name_ = Edit("name", this);
    description_ = Edit("description", this);
    column_ = new QComboBox(this);
    column_->setObjectName("column");
    for (const std::string& columnName : columnNames) {
        column_->addItem(QString::fromStdString(columnName));
    }
    value_ = Edit("value", this);

    choices_ = new QButtonGroup(this);
    auto* choiceRow = new QHBoxLayout;
    for (const Choice& choice : kChoices) {
        auto* button = new QRadioButton(RuleTypeButtonText(choice.ruleType), this);
        button->setObjectName(choice.name);
        choices_->addButton(button, choice.ruleType);
        choiceRow->addWidget(button);
    }
    choiceRow->addStretch();

    add_ = Button("Add", "add", this);
    delete_ = Button("Delete", "delete", this);
    update_ = Button("Update", "update", this);
    auto* ruleButtons = new QHBoxLayout;
    for (QPushButton* button : {add_, delete_, update_}) {
        ruleButtons->addWidget(button);
    }
    ruleButtons->addStretch();

    ruleList_ = new QListWidget(this);
    ruleList_->setObjectName("rules");
    // The delegate draws each rule from the item roles that ShowRules sets.
    ruleList_->setItemDelegate(new CRuleListDelegate(ruleList_));
    ruleList_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddEditFilter::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* fields = new QFormLayout;
    fields->addRow("Name", name_);
    fields->addRow("Description", description_);
    fields->addRow("Column", column_);
    fields->addRow("", choiceRow);
    fields->addRow("Value", value_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ruleButtons);
    layout->addWidget(ruleList_, 1);
    layout->addWidget(buttons);
    resize(460, 420);

    connect(name_, &QLineEdit::textChanged, this, &CAddEditFilter::UpdateButtons);
    connect(column_, &QComboBox::currentIndexChanged, this, &CAddEditFilter::UpdateButtons);
    connect(ruleList_, &QListWidget::currentRowChanged, this, &CAddEditFilter::OnRuleSelected);
    connect(add_, &QPushButton::clicked, this, &CAddEditFilter::OnAdd);
    connect(update_, &QPushButton::clicked, this, &CAddEditFilter::OnUpdate);
    connect(delete_, &QPushButton::clicked, this, &CAddEditFilter::OnDelete);

    // Starts on the first column when there is one, else on none, which keeps Add disabled.
    column_->setCurrentIndex(column_->count() > 0 ? 0 : -1);
    // A new rule starts as a contains rule.
    choices_->button(rule_types::kContains)->setChecked(true);
    if (edit) {
        // Loading fills rules_ before ShowRules builds the list from it.
        LoadFilter();
    }
    ShowRules();
    // SelectRule runs OnRuleSelected even when the row does not change, so the controls show the
    // first rule.
    SelectRule(rules_.empty() ? -1 : 0);
    UpdateButtons();
}

void CAddEditFilter::LoadFilter() {
    // A filter the store cannot read leaves the fields empty, as when adding.
    std::optional<FilterRecord> filter = FilterStore(pipe_).Read(index_);
    if (!filter) {
        return;
    }
    name_->setText(QString::fromStdString(filter->displayName));
    description_->setText(QString::fromStdString(filter->description));
    rules_ = std::move(filter->rules);
}

void CAddEditFilter::ShowRules() {
    // Signals are blocked so that clearing and refilling do not call OnRuleSelected for passing
    // rows; each caller selects a row afterwards.
    QSignalBlocker quiet(ruleList_);
    ruleList_->clear();
    for (std::size_t row = 0; row < rules_.size(); ++row) {
        const FilterRule& rule = rules_[row];
        auto* item = new QListWidgetItem(
            CRuleListDelegate::LineText(rule, row + 1 == rules_.size()), ruleList_);
        item->setData(CRuleListDelegate::kColumnNameRole, QString::fromStdString(rule.columnName));
        item->setData(CRuleListDelegate::kRuleTypeRole, rule.ruleType);
        item->setData(CRuleListDelegate::kValueRole, QString::fromStdString(rule.value));
    }
}

void CAddEditFilter::SelectRule(int row) {
    ruleList_->setCurrentRow(row);
    // Setting the row that is already current emits nothing; the controls follow anyway.
    OnRuleSelected(row);
}

void CAddEditFilter::OnRuleSelected(int row) {
    if (row >= 0 && row < static_cast<int>(rules_.size())) {
        const FilterRule& rule = rules_[static_cast<std::size_t>(row)];
        column_->setCurrentIndex(
            column_->findText(QString::fromStdString(rule.columnName), Qt::MatchFixedString));
        value_->setText(QString::fromStdString(rule.value));
        // Exactly the type's button is on; none for a type without a button.
        choices_->setExclusive(false);
        for (QAbstractButton* button : choices_->buttons()) {
            button->setChecked(choices_->id(button) == rule.ruleType);
        }
        choices_->setExclusive(true);
    }
    UpdateButtons();
}

FilterRule CAddEditFilter::RuleFromControls() const {
    // With no button checked, checkedId gives -1 as the rule type.
    return FilterRule{column_->currentText().toStdString(), choices_->checkedId(),
                      value_->text().toStdString()};
}

void CAddEditFilter::OnAdd() {
    // No rule is added while no column is chosen.
    if (column_->currentIndex() < 0) {
        return;
    }
    rules_.push_back(RuleFromControls());
    ShowRules();
    // The new rule, last in the list, becomes the selected one.
    SelectRule(static_cast<int>(rules_.size()) - 1);
}

void CAddEditFilter::OnUpdate() {
    int row = ruleList_->currentRow();
    if (row < 0 || column_->currentIndex() < 0) {
        return;
    }
    // A list row and its rules_ index agree, since ShowRules makes one item per rule in order.
    rules_[static_cast<std::size_t>(row)] = RuleFromControls();
    ShowRules();
    SelectRule(row);
}

void CAddEditFilter::OnDelete() {
    int row = ruleList_->currentRow();
    if (row < 0) {
        return;
    }
    // Unlike Add and Update, Delete selects no row afterwards, and the controls keep the deleted
    // rule's values.
    rules_.erase(rules_.begin() + row);
    ShowRules();
    UpdateButtons();
}

void CAddEditFilter::UpdateButtons() {
    const bool ruleSelected = ruleList_->currentRow() >= 0;
    // A rule without a column would end the stored rule list at its place.
    const bool columnChosen = column_->currentIndex() >= 0;
    add_->setEnabled(columnChosen);
    update_->setEnabled(ruleSelected && columnChosen);
    delete_->setEnabled(ruleSelected);
    // A filter stored without a name would end the stored list, hiding it and every later one.
    ok_->setEnabled(!name_->text().isEmpty());
}

void CAddEditFilter::accept() {
    // An empty name or a failed save keeps the dialog open.
    if (!name_->text().isEmpty() && Succeeded(SaveData())) {
        QDialog::accept();
    }
}

HRESULT CAddEditFilter::SaveData() {
    // A failed Save is raised through scope with the filter's name in the message. Whatever
    // failure scope.hr then holds is displayed and returned, so accept keeps the dialog open.
    VXComException scope("CAddEditFilter::SaveData");
    try {
        FilterRecord filter{name_->text().toStdString(), description_->text().toStdString(),
                            rules_};
        if (HRESULT hr = FilterStore(pipe_).Save(index_, filter); Failed(hr)) {
            scope.Raise(VX_HERE, hr, "The filter \"%s\" could not be saved.",
                        filter.displayName.c_str());
        }
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(kMainWindow);
    }
    return scope.hr;
}
