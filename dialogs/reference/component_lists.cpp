/*
 * Keeps the dialog's two lists in QStandardItemModels owned by this object. The UO model is flat,
 * and the display model is a two-level tree whose children are mappings holding a UO name. Fill
 * builds both from ComponentMappings and Current reads them back; the Add, Map, RemoveMapping and
 * AutoMap commands edit them in between. The index tests tell the tree's two levels apart.
 */
#include "dialogs/reference/component_lists.h"

#include <QStandardItemModel>

CComponentLists::CComponentLists(QIcon uoIcon, QIcon displayIcon, QObject* parent)
    : QObject(parent), uoIcon_(std::move(uoIcon)), displayIcon_(std::move(displayIcon)),
      uo_(new QStandardItemModel(this)), display_(new QStandardItemModel(this)) {}

namespace {

bool HasChild(const QStandardItem& parent, const QString& text) {
    for (int row = 0; row < parent.rowCount(); ++row) {
        if (parent.child(row)->text() == text) {
            return true;
        }
    }
    return false;
}

} // namespace

// Items cannot be edited in the view. Each call makes a new item, which the model owns once it is
// appended.
QStandardItem* CComponentLists::Item(const std::string& name, const QIcon& icon) const {
    auto* item = new QStandardItem(icon, QString::fromStdString(name));
    item->setEditable(false);
    return item;
}

void CComponentLists::Clear() {
    uo_->clear();
    display_->clear();
}

void CComponentLists::Fill(const ComponentMappings& mappings) {
    Clear();
    for (const std::string& name : mappings.uoComponents) {
        AddUOComponent(name);
    }
    for (const std::string& name : mappings.displayComponents) {
        AddDisplayComponent(name);
    }
    for (const ComponentMap& map : mappings.maps) {
        // findItems searches only top-level rows, exactly and case-sensitively. With duplicate
        // display names only the first gains the mapping, and its UO name need not be in the UO
        // list.
        QList<QStandardItem*> found =
            display_->findItems(QString::fromStdString(map.dpName), Qt::MatchExactly);
        if (!found.isEmpty()) {
            found.front()->appendRow(Item(map.uoName, uoIcon_));
        }
    }
}

// Maps come back grouped by display component, so [(a,X),(b,Y),(c,X)] given to Fill reads back as
// (a,X),(c,X),(b,Y).
ComponentMappings CComponentLists::Current() const {
    ComponentMappings current;
    for (int row = 0; row < uo_->rowCount(); ++row) {
        current.uoComponents.push_back(uo_->item(row)->text().toStdString());
    }
    for (int row = 0; row < display_->rowCount(); ++row) {
        const QStandardItem* parent = display_->item(row);
        const std::string dpName = parent->text().toStdString();
        current.displayComponents.push_back(dpName);
        for (int child = 0; child < parent->rowCount(); ++child) {
            current.maps.push_back({parent->child(child)->text().toStdString(), dpName});
        }
    }
    return current;
}

QModelIndex CComponentLists::AddUOComponent(const std::string& name) {
    QStandardItem* item = Item(name, uoIcon_);
    uo_->appendRow(item);
    return item->index();
}

QModelIndex CComponentLists::AddDisplayComponent(const std::string& name) {
    QStandardItem* item = Item(name, displayIcon_);
    display_->appendRow(item);
    return item->index();
}

void CComponentLists::Map(const QModelIndex& displayComponent,
                          const std::vector<std::string>& uoNames) {
    QStandardItem* parent = display_->itemFromIndex(displayComponent);
    // A mapping index is rejected, so children never gain children of their own.
    if (!parent || !IsDisplayComponent(displayComponent)) {
        return;
    }
    // Names that are already mapped are not checked here.
    for (const std::string& name : uoNames) {
        parent->appendRow(Item(name, uoIcon_));
    }
}

void CComponentLists::RemoveMapping(const QModelIndex& index) {
    if (IsMapping(index)) {
        display_->removeRow(index.row(), index.parent());
    } else if (IsDisplayComponent(index)) {
        // The display component itself stays.
        display_->removeRows(0, display_->rowCount(index), index);
    }
}

std::vector<QModelIndex> CComponentLists::AutoMap() {
    std::vector<QModelIndex> touched;
    for (int row = 0; row < uo_->rowCount(); ++row) {
        const QString name = uo_->item(row)->text();
        // Exact, case-sensitive match, unlike HasUOComponent. Running twice adds nothing and
        // returns no indexes the second time.
        for (QStandardItem* parent : display_->findItems(name, Qt::MatchExactly)) {
            if (HasChild(*parent, name)) {
                continue; // mapped already: a second row would only repeat it
            }
            parent->appendRow(Item(name.toStdString(), uoIcon_));
            touched.push_back(parent->index());
        }
    }
    return touched;
}

// Only the level is tested, not which model the index belongs to.
bool CComponentLists::IsDisplayComponent(const QModelIndex& index) {
    return index.isValid() && !index.parent().isValid();
}

bool CComponentLists::IsMapping(const QModelIndex& index) {
    return index.isValid() && index.parent().isValid();
}

bool CComponentLists::HasUOComponent(const std::string& name) const {
    // MatchFixedString without MatchCaseSensitive compares ignoring case, over top-level rows
    // only, so mapping children never count.
    return !uo_->findItems(QString::fromStdString(name), Qt::MatchFixedString).isEmpty();
}

bool CComponentLists::HasDisplayComponent(const std::string& name) const {
    return !display_->findItems(QString::fromStdString(name), Qt::MatchFixedString).isEmpty();
}
