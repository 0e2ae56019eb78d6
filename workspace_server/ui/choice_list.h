#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// The data and the choice behind every list the server's dialogs show: rows of text
// cells, optionally a tree (a row names an earlier row as its parent), a search text
// that narrows the rows, and the chosen rows. It knows nothing of widgets, so the
// dialogs' logic is tested without showing them.
class ChoiceList {
public:
    struct Row {
        std::string key;                // what a component answers for the row (a name, an OID)
        std::vector<std::string> cells; // one text per column
        int parent = -1;                // an earlier row, or -1 for a top row
        bool selectable = true;         // false: shown for structure only
    };

    explicit ChoiceList(std::vector<std::string> headers = {});

    const std::vector<std::string>& Headers() const { return headers_; }
    void SetHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    // Removes every row (the headers stay).
    void Clear();
    // Answers the new row's index.
    int Add(Row row);
    int Count() const { return static_cast<int>(rows_.size()); }
    const Row& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    // The first row with this key, or -1.
    int Find(std::string_view key) const;
    // Rows the user can choose, whether shown or not.
    int SelectableCount() const;
    bool IsTree() const { return isTree_; }
    // The rows under a row (-1: the top rows), in the order they were added.
    const std::vector<int>& Children(int parent) const;

    // Single choice replaces the chosen row; multiple choice keeps several.
    void SetMultiple(bool multiple);
    bool Multiple() const { return multiple_; }

    // Shows the rows with a cell holding the text (letter case aside) and the rows above
    // them. Hidden rows leave the choice, so what is accepted is what is seen; with
    // single choice a search that leaves nothing chosen chooses its first match.
    void SetFilter(std::string_view text);
    const std::string& Filter() const { return filter_; }
    bool IsVisible(int row) const { return visible_.at(static_cast<std::size_t>(row)) != 0; }
    // Whether the row itself holds the search text (every row does for an empty search).
    bool Matches(int row) const { return matches_.at(static_cast<std::size_t>(row)) != 0; }
    // The best row that matches and can be chosen, or -1: a row with a cell that reads
    // the search text before one with a cell that starts with it, before any other; among
    // equals the first in the order the tree shows them.
    int FirstMatch() const;

    // False (and nothing changes) for a row that cannot be chosen or is hidden.
    bool Select(int row);
    bool SelectKey(std::string_view key) { return Select(Find(key)); }
    void Deselect(int row);
    // Replaces the choice; rows that cannot be chosen are left out.
    void SetSelection(const std::vector<int>& rows);
    void ClearSelection();
    bool IsSelected(int row) const { return selected_.at(static_cast<std::size_t>(row)) != 0; }
    // The chosen rows in row order.
    std::vector<int> Selected() const;
    std::vector<std::string> SelectedKeys() const;

private:
    bool CanSelect(int row) const;
    bool MatchesFilter(int row, const QString& needle) const;
    // 0: a cell reads the search text, 1: a cell starts with it, 2: a cell holds it.
    int MatchRank(int row) const;

    std::vector<std::string> headers_;
    std::vector<Row> rows_;
    std::vector<QString> searchText_;        // the row's cells joined, for the search
    QString needle_;                         // the search text, trimmed
    std::vector<std::vector<int>> children_; // index 0: the top rows; row r at r + 1
    std::vector<char> visible_;
    std::vector<char> matches_;
    std::vector<char> selected_;
    std::string filter_;
    bool multiple_ = false;
    bool isTree_ = false;
};

} // namespace workspace_server
