/*
 * Holds a list's rows, its search state and its choice in parallel per-row vectors. Add extends
 * these vectors together and Clear resets them, so index r means the same row in each. SetFilter
 * recomputes the matching and visible flags, lifts the ancestors of matches into view and drops
 * hidden rows from the choice. Select, SetSelection and FirstMatch only choose rows that are both
 * selectable and visible. FirstMatch walks the tree in display order and ranks the matches with
 * MatchRank against the trimmed search text.
 */
#include "workspace_server/ui/choice_list.h"

#include "workspace_server/ui/ui_text.h"

#include <QStringList>
#include <stdexcept>

namespace workspace_server {

ChoiceList::ChoiceList(std::vector<std::string> headers) : headers_(std::move(headers)) {
    Clear();
}

void ChoiceList::Clear() {
    rows_.clear();
    searchText_.clear();
    // The top level gets one empty child list, so Children(-1) works even on an empty list.
    children_.assign(1, {});
    visible_.clear();
    matches_.clear();
    selected_.clear();
    filter_.clear();
    needle_.clear();
    isTree_ = false;
}

int ChoiceList::Add(Row row) {
    int index = Count();
    // A parent must already exist, which keeps every parent's index below its children's; the
    // backward pass in SetFilter relies on that.
    if (row.parent < -1 || row.parent >= index) {
        throw std::invalid_argument("A row's parent must be added before it");
    }
    QStringList cells;
    for (const std::string& cell : row.cells) {
        cells.append(ToQString(cell));
    }
    // The cells are joined with a newline, so one contains call searches every cell of the row and
    // MatchRank can split the text back into cells.
    searchText_.push_back(cells.join(QChar('\n')));
    children_.at(static_cast<std::size_t>(row.parent + 1)).push_back(index);
    // This is the new row's own child list, still empty, at slot index + 1.
    children_.emplace_back();
    isTree_ = isTree_ || row.parent >= 0;
    rows_.push_back(std::move(row));
    // A new row starts visible, matching and not chosen. An active search is then applied again,
    // so the new row is hidden when it does not match.
    visible_.push_back(1);
    matches_.push_back(1);
    selected_.push_back(0);
    if (!filter_.empty()) {
        // A copy is passed because SetFilter overwrites filter_ from its argument.
        SetFilter(std::string(filter_));
    }
    return index;
}

int ChoiceList::Find(std::string_view key) const {
    for (int row = 0; row < Count(); ++row) {
        if (rows_[static_cast<std::size_t>(row)].key == key) {
            return row;
        }
    }
    return -1;
}

int ChoiceList::SelectableCount() const {
    int count = 0;
    for (const Row& row : rows_) {
        count += row.selectable ? 1 : 0;
    }
    return count;
}

const std::vector<int>& ChoiceList::Children(int parent) const {
    return children_.at(static_cast<std::size_t>(parent + 1));
}

void ChoiceList::SetMultiple(bool multiple) {
    multiple_ = multiple;
    if (!multiple_) {
        std::vector<int> chosen = Selected();
        if (chosen.size() > 1) {
            // The lowest chosen row is kept: with rows 2 and 7 chosen, only 2 stays.
            SetSelection({chosen.front()});
        }
    }
}

bool ChoiceList::MatchesFilter(int row, const QString& needle) const {
    return searchText_[static_cast<std::size_t>(row)].contains(needle, Qt::CaseInsensitive);
}

void ChoiceList::SetFilter(std::string_view text) {
    filter_ = std::string(text);
    needle_ = ToQString(filter_).trimmed();
    const QString& needle = needle_;
    // The earlier choice is recorded here, before the pass below can clear it.
    bool hadChoice = !Selected().empty();
    for (int row = 0; row < Count(); ++row) {
        // An empty or whitespace-only search matches every row.
        bool matches = needle.isEmpty() || MatchesFilter(row, needle);
        matches_[static_cast<std::size_t>(row)] = matches;
        visible_[static_cast<std::size_t>(row)] = matches;
    }
    // Parents come before their children, so one pass backwards lifts every match's
    // ancestors into view.
    for (int row = Count() - 1; row >= 0; --row) {
        int parent = rows_[static_cast<std::size_t>(row)].parent;
        if (visible_[static_cast<std::size_t>(row)] && parent >= 0) {
            visible_[static_cast<std::size_t>(parent)] = 1;
        }
    }
    for (int row = 0; row < Count(); ++row) {
        if (!visible_[static_cast<std::size_t>(row)]) {
            selected_[static_cast<std::size_t>(row)] = 0;
        }
    }
    // This applies to single choice only. When the search hid the chosen row, or a non-empty
    // search leaves nothing chosen, the best match is chosen instead. With an empty search and no
    // earlier choice, nothing is chosen.
    if (!multiple_ && Selected().empty() && (hadChoice || !needle.isEmpty())) {
        int first = FirstMatch();
        if (first >= 0) {
            selected_[static_cast<std::size_t>(first)] = 1;
        }
    }
}

int ChoiceList::MatchRank(int row) const {
    int rank = 2;
    for (const QString& cell : searchText_[static_cast<std::size_t>(row)].split(QChar('\n'))) {
        // An equal cell cannot be beaten, so the scan returns at once. For the search "ab", cells
        // "Abc" and "ab" rank 0, "Abc" alone ranks 1 and "xabc" ranks 2.
        if (cell.compare(needle_, Qt::CaseInsensitive) == 0) {
            return 0;
        }
        if (cell.startsWith(needle_, Qt::CaseInsensitive)) {
            rank = 1;
        }
    }
    return rank;
}

int ChoiceList::FirstMatch() const {
    int best = -1;
    // 3 is worse than any real rank, so the first candidate always takes the lead.
    int bestRank = 3;
    // In the order the rows are shown: depth first through the tree.
    std::vector<int> pending(Children(-1).rbegin(), Children(-1).rend());
    // Once a rank 0 row is found no later row can beat it, so the walk stops early.
    while (!pending.empty() && bestRank > 0) {
        int row = pending.back();
        pending.pop_back();
        if (!IsVisible(row)) {
            // Skipping a hidden row also skips its subtree. No descendant of a hidden row can be
            // visible, because SetFilter shows the ancestors of every visible row.
            continue;
        }
        if (Matches(row) && rows_[static_cast<std::size_t>(row)].selectable) {
            // With an empty search every candidate ranks 0, so the first selectable row in display
            // order wins.
            int rank = needle_.isEmpty() ? 0 : MatchRank(row);
            // The strict comparison keeps the earlier row among equal ranks.
            if (rank < bestRank) {
                best = row;
                bestRank = rank;
            }
        }
        const std::vector<int>& children = Children(row);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return best;
}

bool ChoiceList::CanSelect(int row) const {
    return row >= 0 && row < Count() && rows_[static_cast<std::size_t>(row)].selectable &&
           IsVisible(row);
}

bool ChoiceList::Select(int row) {
    if (!CanSelect(row)) {
        return false;
    }
    if (!multiple_) {
        // Single choice replaces any earlier choice.
        ClearSelection();
    }
    selected_[static_cast<std::size_t>(row)] = 1;
    return true;
}

void ChoiceList::Deselect(int row) {
    if (row >= 0 && row < Count()) {
        selected_[static_cast<std::size_t>(row)] = 0;
    }
}

void ChoiceList::SetSelection(const std::vector<int>& rows) {
    // Each row goes through Select, so rows that cannot be chosen are skipped. In single choice
    // the last row that can be chosen is the one that stays.
    ClearSelection();
    for (int row : rows) {
        Select(row);
    }
}

void ChoiceList::ClearSelection() {
    std::fill(selected_.begin(), selected_.end(), 0);
}

std::vector<int> ChoiceList::Selected() const {
    std::vector<int> rows;
    for (int row = 0; row < Count(); ++row) {
        if (selected_[static_cast<std::size_t>(row)]) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<std::string> ChoiceList::SelectedKeys() const {
    std::vector<std::string> keys;
    for (int row : Selected()) {
        keys.push_back(rows_[static_cast<std::size_t>(row)].key);
    }
    return keys;
}

} // namespace workspace_server
