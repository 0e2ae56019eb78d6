/*
 * Implements the base view's caption and menu bookkeeping, plus two helpers: one adds a catalog
 * entry to a menu, the other copies a menu into a context menu keeping only the commands a table
 * enables.
 */
#include "views/common/explorer_view.h"

#include "views/common/command_catalog.h"

#include <QAction>
#include <QMenu>

CExplorerView::CExplorerView(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : QWidget(parent), document_(document), frame_(frame) {}

void CExplorerView::SetCaption(const QString& caption) {
    // An unchanged caption emits nothing.
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    emit CaptionChanged(caption_);
}

QMenu* CExplorerView::AddMenu(const QString& title) {
    // The view is the menu's parent, so Qt deletes the menu with the view.
    auto* menu = new QMenu(title, this);
    menus_.push_back(menu);
    return menu;
}

QAction* AddCommandEntry(QMenu* menu, int id) {
    return command_catalog::AddEntry(menu, id);
}

void FillEnabledEntries(QMenu& target, const QMenu& source, const CommandTable& commands) {
    bool pendingSeparator = false;
    for (QAction* action : source.actions()) {
        if (action->isSeparator()) {
            // A separator is only remembered, and only once the target already has an entry, so
            // none leads. It is added just before the next kept entry, so none trails and a run of
            // separators becomes one.
            pendingSeparator = !target.actions().isEmpty();
            continue;
        }
        if (QMenu* submenu = action->menu()) {
            auto* copy = new QMenu(submenu->title(), &target);
            FillEnabledEntries(*copy, *submenu, commands);
            // A submenu left with no entries is deleted rather than shown empty.
            if (copy->actions().isEmpty()) {
                delete copy;
                continue;
            }
            if (pendingSeparator) {
                target.addSeparator();
                pendingSeparator = false;
            }
            target.addMenu(copy);
            continue;
        }
        // Entries carrying no command id are left out.
        if (!action->data().isValid()) {
            continue;
        }
        int id = action->data().toInt();
        CommandState state = commands.Update(id);
        if (!commands.Handles(id) || !state.enabled) {
            continue;
        }
        if (pendingSeparator) {
            target.addSeparator();
            pendingSeparator = false;
        }
        // Takes the source's text, which may come from data, and its checkability; the checked
        // state comes from the update handler.
        QAction* entry = command_catalog::AddEntry(&target, id, action->text());
        entry->setCheckable(action->isCheckable());
        entry->setChecked(state.checked);
    }
}
