#pragma once

#include "dialogs/reference/component_mappings.h"

#include <QIcon>
#include <QModelIndex>
#include <QObject>
#include <string>
#include <vector>

class QStandardItem;

// Shown when a new or renamed component takes a name the list holds already.
inline constexpr char kComponentNameExists[] =
    "This Component name already exists.\nPlease enter a different name";
class QStandardItemModel;

// The two lists of the Component Management dialog as models: the UO components, and the
// display components with the UO components mapped to each as children. The dialog's
// commands edit them here; the views only show them.
class CComponentLists : public QObject {
    Q_OBJECT

public:
    CComponentLists(QIcon uoIcon, QIcon displayIcon, QObject* parent = nullptr);

    QStandardItemModel* UOComponents() const { return uo_; }
    QStandardItemModel* DisplayComponents() const { return display_; }

    // Replaces both lists; a mapping naming no display component adds nothing.
    void Fill(const ComponentMappings& mappings);
    void Clear();
    // What the lists show now, in list and tree order.
    ComponentMappings Current() const;

    QModelIndex AddUOComponent(const std::string& name);
    QModelIndex AddDisplayComponent(const std::string& name);
    // Maps the UO components to the display component (a top-level index).
    void Map(const QModelIndex& displayComponent, const std::vector<std::string>& uoNames);
    // A mapping goes alone; a display component loses all its mappings.
    void RemoveMapping(const QModelIndex& index);
    // Maps every UO component to the display component of the same name; answers the display
    // components that gained a mapping.
    std::vector<QModelIndex> AutoMap();

    static bool IsDisplayComponent(const QModelIndex& index);
    static bool IsMapping(const QModelIndex& index);
    // In any letter case: the server holds "methane" and "Methane" to be one component.
    bool HasUOComponent(const std::string& name) const;
    bool HasDisplayComponent(const std::string& name) const;

private:
    QStandardItem* Item(const std::string& name, const QIcon& icon) const;

    QIcon uoIcon_;
    QIcon displayIcon_;
    QStandardItemModel* uo_ = nullptr;
    QStandardItemModel* display_ = nullptr;
};
