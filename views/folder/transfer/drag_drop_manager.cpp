/*
 * Attaches to an item view's viewport as an event filter and turns its drag, drop and mouse events
 * into calls on a CDragDropHandler. An incoming drag that carries paste data in the private MIME
 * type is checked with the handler on each move, and dropped with the effect the held keys choose.
 * An incoming drag of local files is always copied. An outgoing drag starts from a left-button
 * press on an item. A press on a selected item is held back until it is clear whether a drag
 * follows; if none does, the press is replayed to the view.
 */
#include "views/folder/transfer/drag_drop_manager.h"

#include "platform/clipboard.h"
#include "views/folder/transfer/paste_data.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

// None, and any value outside the enum, give IgnoreAction, which the drop events treat as a
// refusal.
Qt::DropAction ToDropAction(DropEffect effect) {
    switch (effect) {
    case DropEffect::Copy:
        return Qt::CopyAction;
    case DropEffect::Move:
        return Qt::MoveAction;
    case DropEffect::Link:
        return Qt::LinkAction;
    case DropEffect::None:
        break;
    }
    return Qt::IgnoreAction;
}

void Accept(QDropEvent& event, Qt::DropAction action) {
    event.setDropAction(action);
    event.accept();
}

} // namespace

// For example Shift alone gives Move, as does no key at all; Shift only counts together with
// Control.
DropEffect DropEffectForKeys(Qt::KeyboardModifiers keys) {
    const bool control = keys.testFlag(Qt::ControlModifier);
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    if (control && shift) {
        return DropEffect::Link;
    }
    return control ? DropEffect::Copy : DropEffect::Move;
}

// The view becomes the manager's QObject parent, so Qt deletes the manager with the view and the
// returned pointer needs no deleting.
CDragDropManager* CDragDropManager::Install(QAbstractItemView& view, CDragDropHandler& handler) {
    return new CDragDropManager(view, handler);
}

CDragDropManager::CDragDropManager(QAbstractItemView& view, CDragDropHandler& handler)
    : QObject(&view), view_(view), handler_(handler) {
    // Item views get their drag, drop and mouse events on the viewport rather than on the view
    // itself, so both the drop flag and the filter go there.
    view.viewport()->setAcceptDrops(true);
    view.viewport()->installEventFilter(this);
}

QString CDragDropManager::PasteDataMimeType() {
    return QString::fromStdString(platform::ClipboardMimeType(kPasteDataClipboardFormat));
}

std::unique_ptr<QMimeData> CDragDropManager::MimeDataFor(const std::string& pasteData) {
    std::vector<std::uint8_t> bytes = PasteData::ClipboardBytes(pasteData);
    auto data = std::make_unique<QMimeData>();
    data->setData(PasteDataMimeType(), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size())));
    return data;
}

std::unique_ptr<QMimeData> CDragDropManager::DragData() const {
    std::string text = handler_.WritePasteData();
    if (text.empty()) {
        return nullptr;
    }
    return MimeDataFor(text);
}

void CDragDropManager::StartDrag() {
    std::unique_ptr<QMimeData> data = DragData();
    if (!data) {
        return;
    }
    auto* drag = new QDrag(view_.viewport());
    drag->setMimeData(data.release()); // the drag owns it
    // exec() runs its own event loop and returns only when the drag is dropped or cancelled; the
    // drag object is then deleted later through the event loop.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    drag->deleteLater();
}

// Nothing when the data lacks the private MIME type; otherwise its bytes are decoded just as
// clipboard bytes are.
std::optional<std::string> CDragDropManager::PasteDataOf(const QMimeData& data) const {
    const QString type = PasteDataMimeType();
    if (!data.hasFormat(type)) {
        return std::nullopt;
    }
    QByteArray bytes = data.data(type);
    return PasteData::FromClipboardBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Only URLs naming local files count and remote ones are skipped, so a drag of only remote URLs
// gives an empty list and is refused.
std::vector<std::string> CDragDropManager::LocalFilesOf(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile().toStdString());
        }
    }
    return paths;
}

// Returning true consumes the event, so the view's own drag, drop or mouse handling does not run;
// returning false lets the event through.
bool CDragDropManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_.viewport()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
        return OnDragEnter(*static_cast<QDragMoveEvent*>(event));
    case QEvent::DragMove:
        return OnDragMove(*static_cast<QDragMoveEvent*>(event));
    case QEvent::Drop:
        return OnDrop(*static_cast<QDropEvent*>(event));
    case QEvent::DragLeave:
        handler_.DragLeft();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // While the held press is being replayed, its events pass straight to the view; otherwise
        // the filter would hold the replayed press back again.
        return !replaying_ && OnMouse(*static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

// Entering only sorts the data: Qt sends no move events to a target that refused the enter,
// and the move that follows at once asks the handler about the point.
bool CDragDropManager::OnDragEnter(QDragMoveEvent& event) {
    const QMimeData* data = event.mimeData();
    if (data && PasteDataOf(*data)) {
        Accept(event, ToDropAction(DropEffectForKeys(event.modifiers())));
    } else if (data && !LocalFilesOf(*data).empty()) {
        Accept(event, Qt::CopyAction);
    } else {
        event.ignore();
    }
    return true;
}

bool CDragDropManager::OnDragMove(QDragMoveEvent& event) {
    const QMimeData* data = event.mimeData();
    std::optional<std::string> pasteData = data ? PasteDataOf(*data) : std::nullopt;
    if (pasteData) {
        // The handler is asked at each move, so the cursor changes as the pointer crosses folders
        // that can or cannot take the data.
        if (handler_.MayDrop(*pasteData, event.position().toPoint())) {
            Accept(event, ToDropAction(DropEffectForKeys(event.modifiers())));
        } else {
            event.ignore(); // the no-drop cursor
        }
    } else if (data && !LocalFilesOf(*data).empty()) {
        Accept(event, Qt::CopyAction);
    } else {
        event.ignore();
    }
    return true;
}

// Dropped files are copied into the workspace, never moved: a move would let the program
// they come from delete the originals.
bool CDragDropManager::OnDrop(QDropEvent& event) {
    const QMimeData* data = event.mimeData();
    const QPoint point = event.position().toPoint();
    if (!data) {
        event.ignore();
    } else if (std::optional<std::string> pasteData = PasteDataOf(*data)) {
        const DropEffect effect = DropEffectForKeys(event.modifiers());
        // The event is accepted with the keys' effect before the handler carries the drop out.
        Accept(event, ToDropAction(effect));
        handler_.Drop(*pasteData, point, effect);
    } else if (std::vector<std::string> paths = LocalFilesOf(*data); !paths.empty()) {
        Accept(event, Qt::CopyAction);
        handler_.FilesDropped(paths, point);
    } else {
        event.ignore();
    }
    return true;
}

bool CDragDropManager::OnMouse(QMouseEvent& event) {
    const QPoint point = event.position().toPoint();
    switch (event.type()) {
    case QEvent::MouseButtonPress: {
        if (event.button() != Qt::LeftButton) {
            return false;
        }
        heldPress_.reset();
        QModelIndex index = view_.indexAt(point);
        if (!index.isValid()) {
            pressedAt_.reset();
            return false;
        }
        pressedAt_ = point;
        if (view_.selectionModel() && view_.selectionModel()->isSelected(index)) {
            // The press is held back and consumed, because the view would otherwise narrow a
            // multiple selection to this one item before the drag could carry all of it.
            heldPress_.reset(static_cast<QMouseEvent*>(event.clone()));
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        if (!pressedAt_ || !event.buttons().testFlag(Qt::LeftButton)) {
            return false;
        }
        // The distance is a Manhattan distance from the press. With a start distance of 10, a move
        // from (5,5) to (12,9) gives 7 + 4 = 11 and starts the drag, while a move to (8,9) gives 3
        // + 4 = 7 and does not.
        if ((point - *pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            pressedAt_.reset();
            heldPress_.reset();
            StartDrag();
        }
        return true; // a drag begun on an item never becomes a rubber band
    case QEvent::MouseButtonRelease:
        if (event.button() == Qt::LeftButton) {
            pressedAt_.reset();
            // A press still held means no drag began. It is replayed so that the view sees the
            // press and then this release, and treats them as a plain click on the item; the
            // release itself then passes through.
            if (std::unique_ptr<QMouseEvent> press = std::move(heldPress_)) {
                replaying_ = true;
                QCoreApplication::sendEvent(view_.viewport(), press.get());
                replaying_ = false;
            }
        }
        return false;
    default:
        return false;
    }
}
