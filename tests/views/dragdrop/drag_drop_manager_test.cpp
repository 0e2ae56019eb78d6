/*
 * Tests CDragDropManager installed on a QTreeView. Incoming drags are accepted when they carry
 * paste data under the manager's own MIME type, and the handler is asked at each move whether a
 * drop is allowed at that point. Local files from other programs are accepted as copies, while
 * plain text and remote links are refused. The drop effect follows the keys through
 * DropEffectForKeys. Outgoing drags are built from the handler's paste data, and a press on a
 * selected row keeps a multi-row selection alive. The fixture sends synthetic events straight to
 * the viewport, in the order Qt delivers them.
 */
#include "tests/views/dragdrop/recording_handler.h"
#include "views/folder/transfer/drag_drop_manager.h"
#include "views/folder/transfer/paste_data.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using dragdrop_tests::RecordingHandler;

// Every test event offers all three actions, so the manager's answer alone decides the action.
constexpr Qt::DropActions kAllActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Records whether the event was accepted, and with which action, after the manager handled it.
struct Answer {
    bool accepted;
    Qt::DropAction action;
};

// A plain tree view of three rows with the manager installed on it.
class DragDropManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* text : {"Row 0", "Row 1", "Row 2"}) {
            model.appendRow(new QStandardItem(text));
        }
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(300, 200);
        // The view is shown so that its rows are laid out before RowPoint reads their rectangles.
        view.show();
        // Install attaches the manager to the view and handler; the returned pointer is kept for
        // the DragData test.
        manager = CDragDropManager::Install(view, handler);
    }

    // The centre of a row's rectangle, in viewport coordinates, which is what the events carry.
    QPoint RowPoint(int row) const { return view.visualRect(model.index(row, 0)).center(); }
    // In a 300 by 200 view this point lies well below the three rows, so indexAt finds no item
    // there.
    QPoint EmptyPoint() const { return {150, 190}; }

    // Qt delivers moves and the drop only to the widget that accepted the enter, and forgets
    // that widget at a drop or a leave: the tests send the events in that order. An enter
    // starts out accepted and a move or a drop ignored, so that each answer is the manager's.
    Answer Enter(const QMimeData& data, QPoint point, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QDragEnterEvent event(point, kAllActions, &data, Qt::LeftButton, keys);
        event.accept();
        QCoreApplication::sendEvent(view.viewport(), &event);
        return {event.isAccepted(), event.dropAction()};
    }
    Answer Move(const QMimeData& data, QPoint point, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QDragMoveEvent event(point, kAllActions, &data, Qt::LeftButton, keys);
        event.ignore();
        QCoreApplication::sendEvent(view.viewport(), &event);
        return {event.isAccepted(), event.dropAction()};
    }
    Answer Drop(const QMimeData& data, QPoint point, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QDropEvent event(point, kAllActions, &data, Qt::LeftButton, keys);
        event.ignore();
        QCoreApplication::sendEvent(view.viewport(), &event);
        return {event.isAccepted(), event.dropAction()};
    }
    void Leave() {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // The global position is mapped from the same viewport point, so the press and the moves
        // measure the drag distance consistently.
        QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows()) {
            rows.push_back(index.row());
        }
        // selectedRows follows selection order, so sorting lets the tests compare fixed lists.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void SelectRows(std::initializer_list<int> rows) {
        view.selectionModel()->clear();
        for (int row : rows) {
            // Rows extends each selection to the whole row, and clear() first makes the set
            // exactly the rows given.
            view.selectionModel()->select(model.index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    QStandardItemModel model;
    QTreeView view;
    RecordingHandler handler;
    CDragDropManager* manager = nullptr;
};

TEST(DropEffectForKeys, ControlShiftLinksControlCopiesAnythingElseMoves) {
    struct Case {
        Qt::KeyboardModifiers keys;
        DropEffect effect;
    };
    for (const Case& c : {
             Case{Qt::NoModifier, DropEffect::Move},
             Case{Qt::ControlModifier, DropEffect::Copy},
             Case{Qt::ShiftModifier, DropEffect::Move},
             Case{Qt::ControlModifier | Qt::ShiftModifier, DropEffect::Link},
             Case{Qt::AltModifier, DropEffect::Move},
             Case{Qt::ControlModifier | Qt::AltModifier, DropEffect::Copy},
             Case{Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, DropEffect::Link},
         }) {
        // Control with Shift wins over Alt, so any set holding both gives Link. Control without
        // Shift gives Copy, and Shift or Alt alone gives Move.
        EXPECT_EQ(DropEffectForKeys(c.keys), c.effect) << c.keys.toInt();
    }
}

TEST_F(DragDropManagerTest, PlainTextFromAnotherProgramIsRefused) {
    QMimeData data;
    // Even text shaped like paste data is refused when it arrives as plain text; only the
    // manager's own MIME type counts.
    data.setText("<PasteData FromWorkspace = \"Demo Plant\" FromFolderOID = \"1\" ></PasteData>");
    EXPECT_FALSE(Enter(data, RowPoint(0)).accepted);
    EXPECT_FALSE(Move(data, RowPoint(0)).accepted); // Qt sends no more to a refused target
    EXPECT_FALSE(Drop(data, RowPoint(0)).accepted);
    // None of the handler's records changed: no permission was asked, and no drop or files
    // arrived.
    EXPECT_TRUE(handler.asked.empty());
    EXPECT_TRUE(handler.drops.empty());
    EXPECT_TRUE(handler.files.empty());
}

TEST_F(DragDropManagerTest, LinksThatAreNoLocalFilesAreRefused) {
    QMimeData data;
    // A remote URL gives no local file, so there is nothing to accept.
    data.setUrls({QUrl("https://example.org/pump.pdf")});
    EXPECT_FALSE(Enter(data, RowPoint(0)).accepted);
    EXPECT_FALSE(Drop(data, RowPoint(0)).accepted);
    EXPECT_TRUE(handler.files.empty());
}

TEST_F(DragDropManagerTest, FilesFromTheDesktopAreAcceptedAsCopiesAndHandedOverInOrder) {
    QMimeData data;
    // The remote link in the middle is skipped, and the two local files keep their order.
    data.setUrls({QUrl::fromLocalFile("/data/b pump.pdf"), QUrl("https://example.org/x"),
                  QUrl::fromLocalFile("/data/a.txt")});
    // Whatever the keys, dropped files are copies: a move would let the file manager delete
    // the originals.
    for (Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::NoModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        Answer entered = Enter(data, RowPoint(1), keys);
        EXPECT_TRUE(entered.accepted);
        EXPECT_EQ(entered.action, Qt::CopyAction);
        // Even over empty space the move is accepted, so files need no item under the cursor.
        Answer moved = Move(data, EmptyPoint(), keys);
        EXPECT_TRUE(moved.accepted);
        EXPECT_EQ(moved.action, Qt::CopyAction);
        Leave();
    }
    // The loop ended with a leave, so a fresh enter must come before the drop, as Qt would deliver
    // it.
    Enter(data, RowPoint(1));
    Answer dropped = Drop(data, RowPoint(1));
    EXPECT_TRUE(dropped.accepted);
    EXPECT_EQ(dropped.action, Qt::CopyAction);
    ASSERT_EQ(handler.files.size(), 1u);
    EXPECT_EQ(handler.files[0].first,
              (std::vector<std::string>{"/data/b pump.pdf", "/data/a.txt"}));
    // The handler gets the drop point along with the file list.
    EXPECT_EQ(handler.files[0].second, RowPoint(1));
    EXPECT_TRUE(handler.asked.empty()); // files are not paste data
    EXPECT_TRUE(handler.drops.empty());
}

TEST_F(DragDropManagerTest, PasteDataIsCheckedByTheHandlerAtThePoint) {
    // The handler allows a drop only over row 0.
    handler.allowAt = [this](QPoint point) { return view.indexAt(point).row() == 0; };
    const std::string text = PasteData::ForList("Demo Plant", 12, {40});
    std::unique_ptr<QMimeData> data = CDragDropManager::MimeDataFor(text);

    // The enter is accepted even over refused row 2 and adds no entry to handler.asked, so the
    // moves alone decide.
    EXPECT_TRUE(Enter(*data, RowPoint(2)).accepted); // the move that follows decides
    Answer onFirstRow = Move(*data, RowPoint(0), Qt::ControlModifier);
    EXPECT_TRUE(onFirstRow.accepted);
    EXPECT_EQ(onFirstRow.action, Qt::CopyAction);
    EXPECT_FALSE(Move(*data, RowPoint(2)).accepted); // the no-drop cursor
    EXPECT_FALSE(Move(*data, EmptyPoint()).accepted);
    Leave();

    // Three asks, one per move: row 0, row 2 and the empty point.
    ASSERT_EQ(handler.asked.size(), 3u);
    EXPECT_EQ(handler.asked[0].first, text);
    EXPECT_EQ(handler.asked[0].second, RowPoint(0));
    EXPECT_EQ(view.indexAt(handler.asked[0].second), model.index(0, 0));
    EXPECT_EQ(handler.asked[1].second, RowPoint(2));
}

TEST_F(DragDropManagerTest, DropHandsThePasteDataOverWithTheEffectOfTheKeys) {
    const std::string text = PasteData::ForTreeFolder("Demo Plant", 3, 17);
    std::unique_ptr<QMimeData> data = CDragDropManager::MimeDataFor(text);
    struct Case {
        Qt::KeyboardModifiers keys;
        DropEffect effect;
        Qt::DropAction action;
    };
    const std::vector<Case> cases{
        {Qt::NoModifier, DropEffect::Move, Qt::MoveAction},
        {Qt::ControlModifier, DropEffect::Copy, Qt::CopyAction},
        {Qt::ControlModifier | Qt::ShiftModifier, DropEffect::Link, Qt::LinkAction},
    };
    // Each case runs a full enter, move and drop. The drop ends the drag, so the next case starts
    // with a fresh enter.
    for (const Case& c : cases) {
        EXPECT_TRUE(Enter(*data, RowPoint(1), c.keys).accepted);
        Answer moved = Move(*data, RowPoint(1), c.keys);
        EXPECT_EQ(moved.action, c.action);
        Answer dropped = Drop(*data, RowPoint(1), c.keys);
        EXPECT_TRUE(dropped.accepted);
        EXPECT_EQ(dropped.action, c.action);
    }
    // One drop per case, each with the same text and point, and the effect named by that case's
    // keys.
    ASSERT_EQ(handler.drops.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(handler.drops[index].pasteData, text);
        EXPECT_EQ(handler.drops[index].point, RowPoint(1));
        EXPECT_EQ(handler.drops[index].effect, cases[index].effect);
    }
}

TEST_F(DragDropManagerTest, LeavingTellsTheHandler) {
    std::unique_ptr<QMimeData> data =
        CDragDropManager::MimeDataFor(PasteData::ForList("A", 1, {2}));
    // The enter must come first: Qt delivers a leave only to a target that accepted the enter.
    Enter(*data, RowPoint(0));
    Leave();
    EXPECT_EQ(handler.leaves, 1);
}

TEST_F(DragDropManagerTest, DragDataIsThePasteDataUnderTheMimeTypeOfTheFormat) {
    EXPECT_EQ(CDragDropManager::PasteDataMimeType(),
              "application/x-vx-zovezazuze-clipboard-format");
    // Returns null while the handler has no paste data to write.
    EXPECT_FALSE(manager->DragData()); // the handler has nothing to write
    handler.pasteData = PasteData::ForList("Demo Plant", 12, {40, 41});
    std::unique_ptr<QMimeData> data = manager->DragData();
    ASSERT_TRUE(data);
    // Only the one format is present, and its bytes are the same ClipboardBytes block the
    // clipboard uses.
    EXPECT_EQ(data->formats(), QStringList{CDragDropManager::PasteDataMimeType()});
    QByteArray bytes = data->data(CDragDropManager::PasteDataMimeType());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
              PasteData::ClipboardBytes(handler.pasteData));
}

TEST_F(DragDropManagerTest, DraggingFromASelectedRowCarriesTheWholeSelection) {
    handler.pasteData = PasteData::ForList("Demo Plant", 12, {40, 42});
    SelectRows({0, 2});
    const QPoint start = RowPoint(0);
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // A one-pixel move stays inside startDragDistance, so no drag starts and the handler writes
    // nothing.
    Mouse(QEvent::MouseMove, start + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(handler.writes, 0); // not yet a drag
    // Moving two pixels past startDragDistance crosses the threshold, so the manager asks the
    // handler for data exactly once.
    Mouse(QEvent::MouseMove, start + QPoint(0, QApplication::startDragDistance() + 2), Qt::NoButton,
          Qt::LeftButton);
    EXPECT_EQ(handler.writes, 1);
    // The offscreen platform ends a drag at once; the drag object waits for deletion.
    QDrag* drag = view.viewport()->findChild<QDrag*>();
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->mimeData()->formats(), QStringList{CDragDropManager::PasteDataMimeType()});
    EXPECT_EQ(drag->supportedActions(), kAllActions);
    // With no keys the drag defaults to a move, which matches DropEffectForKeys for no modifiers.
    EXPECT_EQ(drag->defaultAction(), Qt::MoveAction);
    // The press on selected row 0 did not collapse the selection, so the drag carried rows 0 and
    // 2.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
}

TEST_F(DragDropManagerTest, AClickOnASelectedRowStillSelectsThatRowAlone) {
    SelectRows({0, 2});
    Mouse(QEvent::MouseButtonPress, RowPoint(2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2})); // held until the button comes up
    Mouse(QEvent::MouseButtonRelease, RowPoint(2), Qt::LeftButton, Qt::NoButton);
    // The release with no drag in between narrows the selection to the clicked row.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(handler.writes, 0);
}

TEST_F(DragDropManagerTest, PressingAnUnselectedRowSelectsItAtOnce) {
    SelectRows({0});
    // An unselected row is selected at the press itself, so a drag starting from it carries only
    // that row.
    Mouse(QEvent::MouseButtonPress, RowPoint(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1}));
    Mouse(QEvent::MouseButtonRelease, RowPoint(1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1}));
}

} // namespace
