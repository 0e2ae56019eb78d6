/*
 * Runs a checked QueryPlan against the store and writes its reply. Candidates reads the scope
 * folder's members or the whole class, Matching keeps those the ConditionEvaluator accepts, Sort
 * orders them by keys built once per row, and Run trims them to the limit before WriteRow writes
 * each row through QueryReplyWriter. The rows are pointers into the candidates vector that Run
 * holds, so that vector must outlive every later step. A term is loaded into QueryValues before
 * its values are read, and the field_ buffer is reused for every fixed field. Long loops check
 * stop_ every 1024 rows through ThrowIfStopped.
 */
#include "workspace_server/services/queries/query_runner.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/queries/condition_evaluator.h"
#include "workspace_server/services/queries/query_reply_writer.h"
#include "workspace_server/services/queries/query_stop.h"
#include "workspace_server/services/queries/query_values.h"

#include <algorithm>
#include <numeric>

namespace workspace_server {

namespace {

// How a row orders by one term: numbers before texts, values before no value.
struct SortKey {
    // The declared order is the sort order: Number before Text before Unset, in either direction.
    enum Rank { Number, Text, Unset };
    Rank rank = Unset;
    double number = 0;
    std::string text; // lower case
};

// Negative, zero or positive; no value stays last whichever the direction.
int CompareKeys(const SortKey& a, const SortKey& b, bool descending) {
    // Ranks are compared before the direction is applied, so descending reverses order only within
    // a rank. Example: the values 5, "abc" and none sort as 5, "abc", none both ascending and
    // descending.
    if (a.rank != b.rank) {
        return a.rank < b.rank ? -1 : 1;
    }
    int order = 0;
    if (a.rank == SortKey::Number) {
        // Gives -1, 0 or 1 from two comparisons; a pair where neither value is less than the other
        // gives 0.
        order = (a.number > b.number) - (a.number < b.number);
    } else if (a.rank == SortKey::Text) {
        order = a.text.compare(b.text);
        // Reduced to -1, 0 or 1 so that negating it for descending is always defined.
        order = (order > 0) - (order < 0);
    }
    return descending ? -order : order;
}

SortKey KeyOf(const TestedValue* value) {
    SortKey key;
    if (!value) {
        return key;
    }
    // A numeric value whose number did not parse is ranked as text, so it sorts after every
    // number. Text compares in ASCII lower case, so "Abc" and "abc" tie.
    if (value->isNumeric && value->number) {
        key.rank = SortKey::Number;
        key.number = *value->number;
    } else {
        key.rank = SortKey::Text;
        key.text = platform::ToLowerAscii(value->text);
    }
    return key;
}

// Bytes of reply per row and per cell, to reserve the buffer once.
constexpr std::size_t kRowBytes = 30;
constexpr std::size_t kCellBytes = 30;
// Checking every 1024 rows keeps the check out of the cost of each row, and a stop is still
// noticed within that many rows.
constexpr std::size_t kRowsPerStopCheck = 1024;

} // namespace

void QueryRunner::Run(const QueryPlan& plan, std::string& reply) {
    std::vector<ObjectRecord> candidates = Candidates(plan);
    QueryValues values(store_, plan, stop_);
    std::vector<const ObjectRecord*> rows = Matching(plan, candidates, values);
    Sort(plan, rows, values);
    // Truncated only when more rows matched than the limit allows. Example: a limit of 10 with 25
    // matches keeps the first 10 in sorted order and reports Truncated="True"; a limit of 0 with
    // any match keeps no rows and still reports truncation.
    bool truncated = plan.limit && rows.size() > static_cast<std::size_t>(*plan.limit);
    if (truncated) {
        rows.resize(static_cast<std::size_t>(*plan.limit));
    }
    // Column values are loaded after filtering, sorting and trimming, just before the write loop.
    for (const QueryColumn& column : plan.columns) {
        values.Load(column.term);
    }

    QueryReplyWriter writer(reply);
    // Example: 1000 rows of 3 columns reserve 1000 * (30 + 30 * 3) = 120000 bytes.
    writer.Begin(plan.className, rows.size(), truncated,
                 rows.size() * (kRowBytes + kCellBytes * plan.columns.size()));
    writer.Columns(plan.columns);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CheckStop(i);
        WriteRow(plan, *rows[i], values, writer);
    }
    writer.End();
}

std::vector<ObjectRecord> QueryRunner::Candidates(const QueryPlan& plan) {
    std::vector<ObjectRecord> candidates =
        plan.scopeFolder ? store_.Folders().Members(plan.scopeFolder, plan.className)
                         : store_.Objects().OfClass(plan.className);
    stop_.ThrowIfStopped();
    return candidates;
}

std::vector<const ObjectRecord*> QueryRunner::Matching(const QueryPlan& plan,
                                                       const std::vector<ObjectRecord>& candidates,
                                                       QueryValues& values) {
    std::vector<const ObjectRecord*> rows;
    rows.reserve(candidates.size());
    // With no condition, every candidate becomes a row, in candidate order.
    if (!plan.where) {
        for (const ObjectRecord& candidate : candidates) {
            rows.push_back(&candidate);
        }
        return rows;
    }
    ConditionEvaluator evaluator(store_, values, *plan.where);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        CheckStop(i);
        if (evaluator.Holds(candidates[i])) {
            rows.push_back(&candidates[i]);
        }
    }
    return rows;
}

void QueryRunner::Sort(const QueryPlan& plan, std::vector<const ObjectRecord*>& rows,
                       QueryValues& values) {
    if (plan.order.empty()) {
        return;
    }
    const std::size_t terms = plan.order.size();
    for (const QueryOrder& order : plan.order) {
        values.Load(order.term);
    }
    // The keys are made once per row and term, not at every comparison.
    std::vector<SortKey> keys(rows.size() * terms);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        CheckStop(row);
        for (std::size_t t = 0; t < terms; ++t) {
            const QueryTerm& term = plan.order[t].term;
            std::optional<TestedValue> value;
            // Attribute keys come from QueryValues. A fixed field is read into field_ and counts
            // as numeric only when the field is typed Integer, so Boolean fields sort as text.
            if (term.kind == QueryTerm::Kind::Attribute) {
                value = values.Tested(term, *rows[row]);
            } else {
                ReadFixedField(term.field, *rows[row], 0, store_.Classes(), field_);
                value = TestedValue{field_.text, term.type == DataType::Integer,
                                    platform::ParseDoubleExact(field_.text)};
            }
            // Keys are laid out row by row: with 2 terms, the second key of row 3 is at 3 * 2 + 1
            // = 7.
            keys[row * terms + t] = KeyOf(value ? &*value : nullptr);
        }
    }
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices with a stable sort keeps tied rows in candidate order and lets each
    // comparison index straight into the flat key array.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t t = 0; t < terms; ++t) {
            int compared =
                CompareKeys(keys[a * terms + t], keys[b * terms + t], plan.order[t].descending);
            if (compared != 0) {
                return compared < 0;
            }
        }
        return false;
    });
    std::vector<const ObjectRecord*> sorted;
    sorted.reserve(rows.size());
    for (std::size_t index : order) {
        sorted.push_back(rows[index]);
    }
    rows = std::move(sorted);
}

void QueryRunner::WriteRow(const QueryPlan& plan, const ObjectRecord& row, QueryValues& values,
                           QueryReplyWriter& writer) {
    writer.BeginRow(row.oid);
    for (const QueryColumn& column : plan.columns) {
        if (column.term.kind == QueryTerm::Kind::Attribute) {
            WriteAttribute(column.term, row, values, writer);
        } else {
            ReadFixedField(column.term.field, row, 0, store_.Classes(), field_);
            writer.Value(field_.text);
        }
    }
    writer.EndRow();
}

void QueryRunner::WriteAttribute(const QueryTerm& term, const ObjectRecord& row,
                                 QueryValues& values, QueryReplyWriter& writer) {
    // A missing value and a value whose text is empty both become an empty Value element.
    const AttributeValue* value = values.Find(term, row);
    if (!value) {
        writer.NoValue();
        return;
    }
    const std::string& text = values.Text(term, row, *value);
    if (text.empty()) {
        writer.NoValue();
        return;
    }
    // A column with a unit of its own gives every number in it; what does not convert
    // (a substitution, say) keeps its own unit.
    if (!term.unit.empty() && !value->unit.empty()) {
        // The stored data is parsed, not the display text, and conversion is skipped when the
        // value already has the column's unit. A converted number is written with no Unit
        // attribute because the column header already names the unit.
        std::optional<double> number = platform::ParseDoubleExact(value->data);
        if (number && value->unit != term.unit) {
            number = store_.Units().Convert(*number, value->unit, term.unit);
        }
        if (number) {
            writer.Value(platform::FormatDouble(*number), {}, value->prefix, value->postfix);
            return;
        }
    }
    writer.Value(text, value->unit, value->prefix, value->postfix);
}

void QueryRunner::CheckStop(std::size_t row) const {
    // Row 0 is always checked, so each loop checks stop_ on its first row and then at rows 1024,
    // 2048 and so on.
    if (row % kRowsPerStopCheck == 0) {
        stop_.ThrowIfStopped();
    }
}

} // namespace workspace_server
