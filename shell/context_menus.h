#pragma once

#include <QString>
#include <map>
#include <memory>

class QMenu;

// The named context menus the views show ("Folder", "Object", "Pipe", "Attributes"). The
// frame registers the names; each view fills the menu with the commands of its own table
// that apply to the item clicked, each time before it is shown. Registering a name again
// replaces the earlier menu.
class CContextMenuManager {
public:
    CContextMenuManager();
    ~CContextMenuManager();

    void Register(const QString& name);
    // The menu of that name, or null for a name never registered.
    QMenu* Menu(const QString& name) const;

private:
    std::map<QString, std::unique_ptr<QMenu>> menus_;
};
