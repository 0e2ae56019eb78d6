// The filters: the filter list reply, the client's row rules and the saved filters'
// operators and values. The first byte picks the part; the rest is split at zero bytes.
// A row rule's fast paths must answer as lowering both texts would.
#include "platform/xml.h"
#include "tests/fuzz/fuzz_target.h"
#include "views/filter/filter_tree_model.h"
#include "views/folder/row_filters/filter_rule.h"
#include "workspace_server/model/value_condition.h"

#include <charconv>

namespace {

// Splits text at zero bytes into exactly wanted pieces. The last piece keeps the rest, zero bytes
// included, and missing pieces are empty. For example, a, zero byte, b with wanted 3 gives a, b
// and an empty piece.
std::vector<std::string> Pieces(std::string_view text, std::size_t wanted) {
    std::vector<std::string> pieces;
    while (pieces.size() + 1 < wanted) {
        std::size_t zero = text.find('\0');
        pieces.emplace_back(text.substr(0, zero));
        text = zero == std::string_view::npos ? std::string_view() : text.substr(zero + 1);
    }
    pieces.emplace_back(text);
    return pieces;
}

void FilterListReply(std::string_view text) {
    pugi::xml_document reply;
    // Only well-formed replies reach CanChangeUnits; its answer is discarded.
    if (platform::LoadXml(text, reply)) {
        CFilterTreeModel::CanChangeUnits(reply);
    }
}

void RowRule(int ruleType, std::string_view text) {
    std::vector<std::string> pieces = Pieces(text, 3);
    // Pieces are the rule value, the cell text and the column header, in that order.
    const FilterRule rule{pieces[2], ruleType, pieces[0]};
    const QString cell = QString::fromStdString(pieces[1]);
    const QStringList headers{QStringLiteral("Name"), QString::fromStdString(pieces[2])};
    // The cell lambda returns the same text for every column, so the result must match RuleHolds
    // applied to the cell directly, even when the header is Name.
    const bool holds = RowFilter(headers, {rule}).Passes([&cell](int) { return cell; });
    fuzz::Check(holds == RuleHolds(rule, cell), "a rule holds alike whatever its column");
    const QString value = QString::fromStdString(rule.value).toLower();
    // Equal and Contains are checked against lowercasing both texts.
    if (ruleType == rule_types::kIsEqual) {
        fuzz::Check(holds == (cell.toLower() == value), "is Equal ignores letter case");
    } else if (ruleType == rule_types::kContains) {
        fuzz::Check(holds == cell.toLower().contains(value), "Contains ignores letter case");
    }
}

void SavedFilterCondition(std::string_view text) {
    using namespace workspace_server;
    std::vector<std::string> pieces = Pieces(text, 3);
    std::optional<SavedFilterOperator> op = ParseSavedFilterOperator(pieces[0]);
    if (!op) {
        return;
    }
    fuzz::Check(ParseSavedFilterOperator(SavedFilterOperatorName(*op)) == op,
                "an operator's stored name reads back as the operator");
    TestedValue tested{pieces[2], false, std::nullopt};
    double number = 0;
    const char* end = pieces[2].data() + pieces[2].size();
    // The value counts as numeric only when the whole third piece parses as a double and is not
    // empty.
    if (std::from_chars(pieces[2].data(), end, number).ptr == end && !pieces[2].empty()) {
        tested.isNumeric = true;
        tested.number = number;
    }
    ValueCondition condition(*op, pieces[1]);
    // Holds is called both with a value and with none; only crashes count.
    condition.Holds(&tested);
    condition.Holds(nullptr);
}

int FuzzFilters(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    // The first byte mod 3 picks the part. For row rules the quotient picks a rule type from 0 to
    // kCount. For example, byte 4 gives part 1 and rule type 1 when kCount is at least 1.
    switch (data[0] % 3) {
    case 0:
        FilterListReply(text);
        break;
    case 1:
        RowRule((data[0] / 3) % (rule_types::kCount + 1), text);
        break;
    default:
        SavedFilterCondition(text);
        break;
    }
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(filters, FuzzFilters);
