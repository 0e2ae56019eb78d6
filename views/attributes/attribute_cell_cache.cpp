/*
 * Keeps the texts of each row, keyed by the item's address. Text looks a row up, and when the row
 * is missing or stale, Compute rebuilds it from the item's stored XML strings, one cell per
 * string. Forget removes an item and its whole subtree.
 */
#include "views/attributes/attribute_cell_cache.h"

#include "controls/tree_item.h"
#include "views/attributes/attribute_cell_display.h"
#include "views/attributes/attribute_cell_xml.h"

QString CAttributeCellCache::Text(const CTreeItem& item, int column) {
    // Column 0 and below is the item's own name, which is never cached.
    if (column <= 0)
        return item.Text();
    auto found = rows.find(&item);
    if (found == rows.end() || !IsCurrent(found->second, item))
        found = rows.insert_or_assign(&item, Compute(item)).first;
    const RowTexts& texts = found->second;
    if (column == 1)
        return texts.units;
    // Column 2 maps to the first case string: column 4 reads cells[2], and a column past the last
    // case gives an empty string.
    const auto cell = static_cast<std::size_t>(column - 2);
    return cell < texts.cells.size() ? texts.cells[cell] : QString();
}

bool CAttributeCellCache::IsCurrent(const RowTexts& texts, const CTreeItem& item) {
    const QStringList& strings = item.Strings();
    // A different number of strings means that cases were added or removed.
    if (texts.sources.size() != static_cast<std::size_t>(strings.size()))
        return false;
    // The texts hold on to their sources, so a replaced string can never reuse the buffer.
    for (std::size_t index = 0; index < texts.sources.size(); ++index)
        if (texts.sources[index].constData() != strings[static_cast<qsizetype>(index)].constData())
            return false;
    return true;
}

CAttributeCellCache::RowTexts CAttributeCellCache::Compute(const CTreeItem& item) {
    RowTexts texts;
    pugi::xml_document document;
    for (const QString& xml : item.Strings()) {
        texts.sources.push_back(xml);
        const pugi::xml_node attribute = attribute_cell::Load(xml, document);
        texts.cells.push_back(attribute_cell::DisplayText(attribute));
        // The units of the first case that has the attribute.
        if (attribute && texts.units.isEmpty())
            texts.units = attribute_cell::UnitsText(attribute);
    }
    return texts;
}

void CAttributeCellCache::Forget(const CTreeItem& item) {
    rows.erase(&item);
    // Recursing frees the texts of every descendant along with the item itself.
    for (const auto& child : item.Children())
        Forget(*child);
}
