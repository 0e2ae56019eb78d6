#pragma once

#include "views/folder/transfer/drag_drop_handler.h"

#include <QObject>
#include <QPoint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;

// The drop effect of the keys held: Control and Shift link, Control alone copies,
// anything else moves.
DropEffect DropEffectForKeys(Qt::KeyboardModifiers keys);

// Makes an item view (the object list or the folder tree) a drop target and a drag source
// for paste data, handing what arrives to its handler. It lives as long as the view.
class CDragDropManager : public QObject {
public:
    // The one call a view makes; the view owns the manager.
    static CDragDropManager* Install(QAbstractItemView& view, CDragDropHandler& handler);

    // What a drag of the view's selection carries: the handler's paste data in the private
    // format, under the MIME type of that format. Nothing when the handler writes none.
    std::unique_ptr<QMimeData> DragData() const;
    // Drags the view's selection, offering copy, move and link; returns when it is dropped
    // or cancelled. The server does the move, so the source removes nothing afterwards.
    void StartDrag();

    // Paste data as a drag carries it: the same bytes as on the clipboard.
    static std::unique_ptr<QMimeData> MimeDataFor(const std::string& pasteData);
    // The MIME type the private format travels under.
    static QString PasteDataMimeType();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CDragDropManager(QAbstractItemView& view, CDragDropHandler& handler);

    std::optional<std::string> PasteDataOf(const QMimeData& data) const;
    static std::vector<std::string> LocalFilesOf(const QMimeData& data);

    bool OnDragEnter(QDragMoveEvent& event);
    bool OnDragMove(QDragMoveEvent& event);
    bool OnDrop(QDropEvent& event);
    bool OnMouse(QMouseEvent& event);

    QAbstractItemView& view_;
    CDragDropHandler& handler_;
    // Where the left button went down on an item, while it is held.
    std::optional<QPoint> pressedAt_;
    // A press on an already selected item, held back so that dragging keeps the whole
    // selection; replayed to the view when the button comes up without a drag.
    std::unique_ptr<QMouseEvent> heldPress_;
    bool replaying_ = false;
};
