/*
 * Owns one menu per name, kept in a map for lookup by name.
 */
#include "shell/context_menus.h"

#include <QMenu>

CContextMenuManager::CContextMenuManager() = default;
CContextMenuManager::~CContextMenuManager() = default;

void CContextMenuManager::Register(const QString& name) {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(name);
    // The assignment destroys any menu already under that name.
    menus_[name] = std::move(menu);
}

QMenu* CContextMenuManager::Menu(const QString& name) const {
    auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second.get();
}
