/*
 * Keeps one static map from command id to CommandInfo, seeded on first use with the view commands
 * and grown by Register. Find, WithKeys and AddEntry all read that map. Because emplace never
 * replaces, the first entry for an id wins, so a seeded view entry beats any later registration of
 * the same id.
 */
#include "views/common/command_catalog.h"

#include "views/common/view_commands.h"

#include <QAction>
#include <QMenu>
#include <map>
#include <vector>

namespace command_catalog {
namespace {

std::map<int, CommandInfo>& Entries() {
    // The lambda runs once, on the first call of any function here, so the view commands are
    // always present before any Register adds to them.
    static std::map<int, CommandInfo> entries = [] {
        std::map<int, CommandInfo> views;
        for (const CommandInfo& info : ViewCommands()) {
            views.emplace(info.id, info);
        }
        return views;
    }();
    return entries;
}

} // namespace

void Register(std::span<const CommandInfo> commands) {
    for (const CommandInfo& info : commands) {
        Entries().emplace(info.id, info);
    }
}

const CommandInfo* Find(int id) {
    auto found = Entries().find(id);
    return found == Entries().end() ? nullptr : &found->second;
}

std::vector<CommandInfo> WithKeys() {
    std::vector<CommandInfo> keyed;
    for (const auto& [id, info] : Entries()) {
        if (!info.keys.isEmpty()) {
            keyed.push_back(info);
        }
    }
    return keyed;
}

QAction* AddEntry(QMenu* menu, int id, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    if (const CommandInfo* info = Find(id)) {
        action->setCheckable(info->checkable);
        action->setShortcut(info->keys);
        // Widget context means the action's key fires only while the menu itself has focus,
        // leaving the key to the window's shortcut elsewhere.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    return action;
}

QAction* AddEntry(QMenu* menu, int id) {
    const CommandInfo* info = Find(id);
    // An id missing from the table shows its number as its text.
    return AddEntry(menu, id, info ? QString::fromUtf8(info->text) : QString::number(id));
}

} // namespace command_catalog
