#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

// How a rule compares a cell with its value; stored as the number.
namespace rule_types {
inline constexpr int kIsEqual = 0;
inline constexpr int kContains = 1;
inline constexpr int kIsGreater = 2;
inline constexpr int kIsLess = 3;
inline constexpr int kCount = 4;
} // namespace rule_types

// One rule of a client-side filter: the DisplayName of the column whose cell is tested, the
// rule type and the value compared against.
struct FilterRule {
    std::string columnName;
    int ruleType = rule_types::kIsEqual;
    std::string value;

    bool operator==(const FilterRule&) const = default;
};

// The text the rule list shows for a type (" is Equal to ", ...); empty for another type.
const char* RuleTypeListText(int ruleType);
// The label of the type's choice button ("is equal", ...); empty for another type.
const char* RuleTypeButtonText(int ruleType);

// Only this many UTF-16 code units of a header take part in matching a rule's column.
inline constexpr int kHeaderMatchLength = 62;

// The list column a rule tests: the first whose header matches the column name, ignoring
// case, on the header's first kHeaderMatchLength code units; column 0 when none does.
int RuleColumn(const QStringList& headers, const std::string& columnName);

// Whether one rule holds for a cell text.
bool RuleHolds(const FilterRule& rule, const QString& cellText);

// The text of the row's cell in a list column.
using CellTextGetter = std::function<QString(int column)>;

// A filter's rules made ready for many rows: each rule's column and lower-cased value are
// found once, and an ASCII cell (most cells) is matched without lowering a copy of it, so
// that testing a row allocates nothing. Not for use by two threads at once.
class RowFilter {
public:
    RowFilter(const QStringList& headers, const std::vector<FilterRule>& rules);

    // Whether a row satisfies every rule (rules are joined by AND); no rules hide nothing.
    // `cellText(column)` gives the row's cell text; a list of many rows passes a callable
    // that answers a reference, so that no text is copied.
    template <typename CellText>
    bool PassesRow(const CellText& cellText) const {
        for (const PreparedRule& rule : rules_) {
            if (!Holds(rule, cellText(rule.column))) {
                return false;
            }
        }
        return true;
    }
    bool Passes(const CellTextGetter& cellText) const { return PassesRow(cellText); }

private:
    struct PreparedRule {
        int column;
        int ruleType;
        std::string rawValue;
        QString value; // lower-cased
        bool asciiValue;
    };
    bool Holds(const PreparedRule& rule, const QString& cell) const;
    static bool HoldsLowered(const PreparedRule& rule, const QString& loweredCell);

    std::vector<PreparedRule> rules_;
    mutable QString lowered_;
};

// Whether a row satisfies every rule (rules are joined by AND); no rules hide nothing.
bool RowMatchesRules(const QStringList& headers, const CellTextGetter& cellText,
                     const std::vector<FilterRule>& rules);
