#pragma once

#include <QList>
#include <QString>

class CommandTable;
class IExplorerFrame;
class QMenu;

// The "&Object" menu of the views that carry the object commands (folder, filter and pipe
// views): its entries carry their command ids. The menu lists the commands that wait for
// later work too; a command missing from the view's table shows disabled.
namespace object_menu {

// Fills `menu` (the view's "&Object" menu) with the entries and submenus of the commands.
void Build(QMenu& menu);

// Fills the main frame's context menu `name` ("Object", or "Pipe" in the pipe view) with
// the entries of the view's menus that the table enables, has the frame prepare it and each
// of its submenus before they show (the new-folder submenu gets the plant breakdown entries
// there) and answers it; null when the frame has no menu of that name.
QMenu* FillContextMenu(IExplorerFrame& frame, const QString& name, const QList<QMenu*>& sources,
                       const CommandTable& commands);

} // namespace object_menu
