/*
 * Decides whether a row is a folder, and orders rows by their first cell text. FirstTextOrder
 * compares indexes into a texts vector that it holds by reference, so that vector must outlive it.
 * TakeTexts fills the vector, Sorted orders a range of indexes, and Merged joins two sorted runs.
 * OrderByFirstText runs these over a whole reply, and RankByFirstText stores each row's place in
 * firstTextRank.
 */
#include "views/folder/list/folder_row.h"

#include "platform/text.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <iterator>
#include <numeric>

bool FolderRow::IsFolderRow() const {
    // The server names a folder's kind by its most specific folder class, and "FolderBase"
    // for the other folders: each of them is a folder to the object commands.
    for (const char* folderKind :
         {"FolderBase", "Folder", "RetrievableFolder", "DocumentFolder", "PbsV2Container"}) {
        // The first kind that matches answers; a kind outside these five is not a folder row.
        if (platform::IEquals(kind, folderKind)) {
            return true;
        }
    }
    return false;
}

void FirstTextOrder::TakeTexts(const std::vector<FolderRow>& rows, std::size_t first,
                               std::size_t last, std::vector<QString>& texts) {
    for (std::size_t row = first; row < last; ++row) {
        const std::vector<CRowItem>& cells = rows[row].cells;
        // A row with no cells sorts by an empty text.
        texts[row] = cells.empty() ? QString() : cells.front().text;
    }
}

FirstTextOrder::FirstTextOrder(const std::vector<QString>& texts)
    : texts_(texts), collator_(QLocale()) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

bool FirstTextOrder::Before(std::uint32_t a, std::uint32_t b) const {
    return collator_.compare(texts_[a], texts_[b]) < 0;
}

std::vector<std::uint32_t> FirstTextOrder::Sorted(std::uint32_t first, std::uint32_t last) const {
    // An empty or reversed range gives no indexes rather than wrapping the unsigned subtraction:
    // first 5 and last 3 give an empty order.
    std::vector<std::uint32_t> order(last > first ? last - first : 0);
    std::iota(order.begin(), order.end(), first);
    // The sort is stable, so rows with equal texts keep their reply order.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
    return order;
}

std::vector<std::uint32_t> FirstTextOrder::Merged(const std::vector<std::uint32_t>& first,
                                                  const std::vector<std::uint32_t>& second) const {
    std::vector<std::uint32_t> order;
    order.reserve(first.size() + second.size());
    // On ties std::merge takes from the first run, which keeps the first run's rows ahead of equal
    // ones.
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(order),
               [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
    return order;
}

std::vector<std::uint32_t> OrderByFirstText(const std::vector<FolderRow>& rows) {
    std::vector<QString> texts(rows.size());
    FirstTextOrder::TakeTexts(rows, 0, rows.size(), texts);
    return FirstTextOrder(texts).Sorted(0, static_cast<std::uint32_t>(rows.size()));
}

void RankByFirstText(std::vector<FolderRow>& rows) {
    const std::vector<std::uint32_t> order = OrderByFirstText(rows);
    for (std::uint32_t rank = 0; rank < order.size(); ++rank) {
        // order[rank] is the row at that place: order {2,0,1} gives row 2 rank 0, row 0 rank 1 and
        // row 1 rank 2.
        rows[order[rank]].firstTextRank = rank;
    }
}
