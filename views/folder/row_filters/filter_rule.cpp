#include "views/folder/row_filters/filter_rule.h"

#include "platform/numbers.h"

#include <optional>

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

bool IsAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

QChar AsciiLower(QChar c) {
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

// Whether the lowered cell equals the lower-cased ASCII `value`, when the cell is ASCII;
// nothing for a cell past ASCII, whose lowering Qt must do.
std::optional<bool> AsciiEquals(const QString& cell, const QString& value) {
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i].unicode() >= 0x80) {
            return std::nullopt;
        }
        if (i >= value.size() || AsciiLower(cell[i]) != value[i]) {
            return IsAscii(cell) ? std::optional(false) : std::nullopt;
        }
    }
    return cell.size() == value.size();
}

// Whether the lowered cell contains the lower-cased ASCII `value`: lowering ASCII is done as
// the match goes, in one pass. A match in the ASCII part stands whatever follows; a
// character past ASCII before any match answers nothing, for Qt to lower the cell.
std::optional<bool> AsciiContains(const QString& cell, const QString& value) {
    if (value.isEmpty()) {
        return true;
    }
    const QChar* text = cell.constData();
    const qsizetype last = cell.size() - value.size();
    for (qsizetype at = 0; at < cell.size(); ++at) {
        if (text[at].unicode() >= 0x80) {
            return std::nullopt;
        }
        if (at <= last && AsciiLower(text[at]) == value[0]) {
            qsizetype i = 1;
            while (i < value.size() && AsciiLower(text[at + i]) == value[i]) {
                ++i;
            }
            if (i == value.size()) {
                return true;
            }
        }
    }
    return false;
}

// The text as QString::toLower() gives it. ASCII text (most cells) is lowered into the
// reused `buffer`, or answered as it is when it has no capital; other text is lowered by Qt.
const QString& LowerCase(const QString& text, QString& buffer) {
    bool capital = false;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            buffer = text.toLower();
            return buffer;
        }
        capital = capital || (c >= u'A' && c <= u'Z');
    }
    if (!capital) {
        return text;
    }
    buffer.resize(text.size());
    QChar* out = buffer.data();
    for (QChar c : text) {
        *out++ = AsciiLower(c);
    }
    return buffer;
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
    return RowFilter({}, {rule}).Passes([&cellText](int) { return cellText; });
}

RowFilter::RowFilter(const QStringList& headers, const std::vector<FilterRule>& rules) {
    rules_.reserve(rules.size());
    for (const FilterRule& rule : rules) {
        const QString value = QString::fromStdString(rule.value).toLower();
        rules_.push_back({RuleColumn(headers, rule.columnName), rule.ruleType, rule.value, value,
                          IsAscii(value)});
    }
}

bool RowFilter::Holds(const PreparedRule& rule, const QString& cell) const {
    if (rule.asciiValue) {
        std::optional<bool> holds;
        if (rule.ruleType == rule_types::kIsEqual) {
            holds = AsciiEquals(cell, rule.value);
        } else if (rule.ruleType == rule_types::kContains) {
            holds = AsciiContains(cell, rule.value);
        }
        if (holds) {
            return *holds;
        }
    }
    return HoldsLowered(rule, LowerCase(cell, lowered_));
}

bool RowFilter::HoldsLowered(const PreparedRule& rule, const QString& cell) {
    switch (rule.ruleType) {
    case rule_types::kIsEqual:
        return cell == rule.value;
    case rule_types::kContains:
        return cell.contains(rule.value);
    case rule_types::kIsGreater:
        return CompareForOrder(cell, rule.rawValue, rule.value) > 0;
    case rule_types::kIsLess:
        return CompareForOrder(cell, rule.rawValue, rule.value) < 0;
    default:
        return true;
    }
}

bool RowMatchesRules(const QStringList& headers, const CellTextGetter& cellText,
                     const std::vector<FilterRule>& rules) {
    return RowFilter(headers, rules).Passes(cellText);
}
