#pragma once

#include <QString>
#include <unordered_map>
#include <vector>

class CTreeItem;

// The shown texts of attribute rows, computed once from the XML a row stores and kept
// until that XML changes, so that painting reads prepared texts: a lookup, no parsing and
// no allocation. A row is recomputed when any of its stored strings is no longer the very
// string the texts were made from (an edit or a refill replaces the string).
class CAttributeCellCache {
public:
    // The text of a column: 0 the name, 1 the units, 2 and up the case cells.
    QString Text(const CTreeItem& item, int column);

    // Drops the texts of the item and of all its descendants, before they are deleted.
    void Forget(const CTreeItem& item);
    void Clear() { rows.clear(); }

private:
    struct RowTexts {
        std::vector<QString> sources; // the stored strings the texts were made from
        QString units;
        std::vector<QString> cells;
    };

    static bool IsCurrent(const RowTexts& texts, const CTreeItem& item);
    static RowTexts Compute(const CTreeItem& item);

    std::unordered_map<const CTreeItem*, RowTexts> rows;
};
