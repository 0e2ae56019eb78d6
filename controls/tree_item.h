#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One row of a tree list, visible or not. Texts are kept as QString so that the model
// hands them to the view without converting or allocating on every paint.
class CTreeItem {
public:
    CTreeItem(QString itemText, QStringList itemStrings, int itemImage, std::uint32_t itemData,
              CTreeItem* parentItem);

    const QString& Text() const { return text; }
    void SetText(QString value) { text = std::move(value); }

    // The further cell strings; an index past the end reads as an empty string.
    const QStringList& Strings() const { return strings; }
    const QString& String(int index) const;
    // Grows the array with empty strings when it is too short.
    void SetString(int index, QString value);

    int Image() const { return image; }
    int Level() const { return level; }
    std::uint32_t Data() const { return data; }
    void SetData(std::uint32_t value) { data = value; }

    CTreeItem* Parent() const { return parent; }
    const std::vector<std::unique_ptr<CTreeItem>>& Children() const { return children; }
    bool HasChildren() const { return !children.empty(); }

    bool IsExpanded() const { return expanded != 0; }
    void SetExpanded(bool value) { expanded = value ? 1 : 0; }

    int ReservedFlag() const { return reservedFlag; }
    void SetReservedFlag(int value) { reservedFlag = value; }

    // True when `ancestor` is this item's parent, grand-parent, ...
    bool IsDescendantOf(const CTreeItem* ancestor) const;

private:
    // Children are added and dropped through the model, which keeps the visible rows in step.
    friend class CTreeListModel;
    CTreeItem* AddChild(std::unique_ptr<CTreeItem> child);
    void DeleteChildren() { children.clear(); }

    QString text;
    QStringList strings;
    int image = 0;
    int level = 0;
    std::uint32_t data = 0;
    std::vector<std::unique_ptr<CTreeItem>> children; // in insertion order
    CTreeItem* parent = nullptr;
    int expanded = 0;
    int reservedFlag = 0;
    int sortRow = 0; // the visible row before a sort; scratch for the model's comparison
};
