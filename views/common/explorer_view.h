#pragma once

#include "views/common/command_table.h"
#include "views/common/update_hint.h"
#include "views/common/view_kinds.h"

#include <QList>
#include <QWidget>
#include <cstdint>

class CZOVezazuzeDoc;
class IExplorerFrame;
class QMenu;

// The view of one view window. Each view has its own document and its own command table;
// the frame routes a command to the active view before its own table, and shows the view's
// menus in the menu bar while the view is active.
class CExplorerView : public QWidget {
    Q_OBJECT

public:
    CExplorerView(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);

    virtual ViewKind Kind() const = 0;
    // The OID the view was opened for (attributes and pipe views); 0 for the others.
    virtual std::int32_t Oid() const { return 0; }
    // The caption of the view's frame.
    QString Caption() const { return caption_; }

    // Runs once, after the frame has given the view its OID and before it is shown.
    virtual void OnInitialUpdate() {}
    virtual void OnUpdate(std::int32_t hint, const UpdateHint& update) = 0;
    // The view became the active one.
    virtual void OnActivateView() {}

    CommandTable& Commands() { return commands_; }
    const CommandTable& Commands() const { return commands_; }
    // The view's own menus, shown in the menu bar while the view is active. Their entries
    // carry their command id as data.
    const QList<QMenu*>& Menus() const { return menus_; }
    // Adds a menu of the view; its entries are added with AddCommandEntry.
    QMenu* AddMenu(const QString& title);

    CZOVezazuzeDoc& Document() { return document_; }
    const CZOVezazuzeDoc& Document() const { return document_; }
    IExplorerFrame& Frame() { return frame_; }

signals:
    void CaptionChanged(const QString& caption);

protected:
    void SetCaption(const QString& caption);

private:
    CZOVezazuzeDoc& document_;
    IExplorerFrame& frame_;
    CommandTable commands_;
    QList<QMenu*> menus_;
    QString caption_;
};

// A menu entry for a command, as the command catalog has it: the action carries the id as
// data; the menu's owner runs it.
QAction* AddCommandEntry(QMenu* menu, int id);
// Fills a context menu with the entries of `source` whose commands the table enables,
// submenus included, dropping separators that would stand first, last or twice.
void FillEnabledEntries(QMenu& target, const QMenu& source, const CommandTable& commands);
