#pragma once

#include <QKeySequence>
#include <QString>
#include <span>

class QAction;
class QMenu;

// What every menu, toolbar and context menu shows for a command: its text, whether it is
// checked while on, its key. One entry per command id, whichever part handles it.
struct CommandInfo {
    int id = 0;
    const char* text = "";
    bool checkable = false;
    QKeySequence keys = {};
};

// The one table of commands by id, in the manner of an action manager: each layer
// registers its commands' entries once, and menus take them by id.
namespace command_catalog {

// Adds entries; an id registered again keeps its first entry.
void Register(std::span<const CommandInfo> commands);
// The entry of a command, or null when no part registered it.
const CommandInfo* Find(int id);
// Every registered command with a key.
std::vector<CommandInfo> WithKeys();

// An entry for the command at the end of the menu: its text, checkability and key, and
// the id as data; the menu's owner runs it. The key is only shown here: the window's own
// shortcut takes it wherever the focus is.
QAction* AddEntry(QMenu* menu, int id);
// The same, with a text made from data (a template or tool name) instead of the table's.
QAction* AddEntry(QMenu* menu, int id, const QString& text);

} // namespace command_catalog
