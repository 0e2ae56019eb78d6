#include "views/folder/row_filters/filter_rule.h"

#include "platform/numbers.h"

namespace {

struct RuleTypeTexts {
    const char* listText;
    const char* buttonText;
};

constexpr RuleTypeTexts kTexts[rule_types::kCount] = {
    {" is Equal to ", "is equal"},
    {" contains ", "contains"},
    {" is Greater than ", "is greater"},
    {" is Less than ", "is less"},
};

bool IsKnownType(int ruleType) {
    return ruleType >= 0 && ruleType < rule_types::kCount;
}

// Whole numbers as the C library reads them: 12.7 and 12abc read as 12, abc as 0.
long ReadWholeNumber(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    return platform::ParseLeadingLong(std::string_view(utf8.constData(), utf8.size()));
}

// The greater/less comparison of a lower-cased cell and value: as whole numbers, unless
// the value reads as 0, when the texts compare instead.
int CompareForOrder(const QString& cell, const std::string& rawValue, const QString& value) {
    long number = platform::ParseLeadingLong(rawValue);
    if (number == 0) {
        return QString::compare(cell, value, Qt::CaseSensitive);
    }
    long cellNumber = ReadWholeNumber(cell);
    return cellNumber < number ? -1 : (cellNumber > number ? 1 : 0);
}

} // namespace

const char* RuleTypeListText(int ruleType) {
    return IsKnownType(ruleType) ? kTexts[ruleType].listText : "";
}

const char* RuleTypeButtonText(int ruleType) {
    return IsKnownType(ruleType) ? kTexts[ruleType].buttonText : "";
}

int RuleColumn(const QStringList& headers, const std::string& columnName) {
    QString name = QString::fromStdString(columnName);
    for (int column = 0; column < headers.size(); ++column) {
        QStringView header = QStringView(headers[column]).left(kHeaderMatchLength);
        if (header.compare(name, Qt::CaseInsensitive) == 0) {
            return column;
        }
    }
    return 0;
}

bool RuleHolds(const FilterRule& rule, const QString& cellText) {
    QString cell = cellText.toLower();
    QString value = QString::fromStdString(rule.value).toLower();
    switch (rule.ruleType) {
    case rule_types::kIsEqual:
        return cell == value;
    case rule_types::kContains:
        return cell.contains(value);
    case rule_types::kIsGreater:
        return CompareForOrder(cell, rule.value, value) > 0;
    case rule_types::kIsLess:
        return CompareForOrder(cell, rule.value, value) < 0;
    default:
        return true;
    }
}

bool RowMatchesRules(const QStringList& headers, const CellTextGetter& cellText,
                     const std::vector<FilterRule>& rules) {
    for (const FilterRule& rule : rules) {
        if (!RuleHolds(rule, cellText(RuleColumn(headers, rule.columnName)))) {
            return false;
        }
    }
    return true;
}
