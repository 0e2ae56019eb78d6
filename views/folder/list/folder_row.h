#pragma once

#include <QCollator>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// One cell of a row as the list shows it: its text, the row's Kind, and the kind's icon
// index for the first cell (-1 for the others and for a kind without an icon). The cells of
// a row share one Kind text.
struct CRowItem {
    QString text;
    QString kind;
    int image = -1;
};

// One object of a folder-contents reply, in reply order; the list's items point to it.
struct FolderRow {
    std::int32_t oid = 0;
    std::string className;
    std::string name;
    std::string isShared;
    // The object's DataType; a folder kind ("FolderBase", "Folder", ...) marks a folder row.
    std::string kind;
    // True only for the exact text "True".
    bool ebsOrSbs = false;
    std::vector<CRowItem> cells;
    // The row's place among the rows of its reply in ascending order of their first cell
    // texts (RankByFirstText); kUnranked until they are ranked.
    static constexpr std::uint32_t kUnranked = UINT32_MAX;
    std::uint32_t firstTextRank = kUnranked;

    bool IsFolderRow() const;
};

// The order the object list keeps rows in: ascending by their first cell texts in the
// user's locale, ignoring case; rows with equal texts keep their order. One object per
// thread: its collator is its own.
class FirstTextOrder {
public:
    // Takes the first texts of rows first to last - 1 into `texts` (one per row), where
    // the comparisons find them side by side.
    static void TakeTexts(const std::vector<FolderRow>& rows, std::size_t first, std::size_t last,
                          std::vector<QString>& texts);

    explicit FirstTextOrder(const std::vector<QString>& texts);

    // The indexes first to last - 1, in this order.
    std::vector<std::uint32_t> Sorted(std::uint32_t first, std::uint32_t last) const;
    // Two sorted runs of indexes as one, the first run's rows before equal ones of the
    // second.
    std::vector<std::uint32_t> Merged(const std::vector<std::uint32_t>& first,
                                      const std::vector<std::uint32_t>& second) const;

private:
    bool Before(std::uint32_t a, std::uint32_t b) const;

    const std::vector<QString>& texts_;
    QCollator collator_;
};

// The indexes of all the rows in that order.
std::vector<std::uint32_t> OrderByFirstText(const std::vector<FolderRow>& rows);
// Sets every row's firstTextRank to its place in that order, so that the list need not
// sort the same rows again each time it shows them.
void RankByFirstText(std::vector<FolderRow>& rows);
