/*
 * Drags one row of a folder's list with real mouse events, then replays the drag's data as enter,
 * move and drop events on a folder of the tree. Each keyboard case is checked for whether the
 * object ends up moved, copied or linked. SetUp builds a folder bar, loads its tree from a
 * sub-folder query, and shows the source folder's list. DragRow must run first, because
 * DropOnFolder takes the MIME data that DragRow returns. Filed and a name search in the store then
 * tell what the drop did.
 */
#include "platform/xml.h"
#include "tests/views/views/view_fixture.h"
#include "views/folder/tree/folder_bar.h"
#include "views/folder/tree/folder_tree.h"
#include "views/folder/tree/folder_tree_model.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using test_support::ViewFixture;
using workspace_server::Oid;

// Every synthetic drag event offers all three actions, so the action the tree picks depends only
// on the keys held.
constexpr Qt::DropActions kAllActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Objects dragged from a folder's list onto another folder of the tree: the keys held at
// the drop say whether they are copied, moved or linked there.
struct ListDragCase {
    // Used by the instantiation's name generator as the test-name suffix.
    const char* name;
    // Held on every enter, move and drop event sent to the tree.
    Qt::KeyboardModifiers keys;
    // The action the drop must report; it also decides which folders must hold the object
    // afterwards.
    Qt::DropAction action;
};

// Holds the folder bar as the drop side and a pointer to the shown list view as the drag side,
// both rebuilt for each case.
class ListToTreeDragTest : public ViewFixture, public ::testing::WithParamInterface<ListDragCase> {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        bar = std::make_unique<CVXFolderBar>(Doc(), explorer);
        bar->resize(300, 600);
        bar->show();
        std::string text;
        // The reply text is parsed and handed to the tree as a workspace-changed update. Without
        // it the tree has no folder items and IndexOf in DropOnFolder finds nothing. A failed
        // assertion here skips the rest of SetUp.
        ASSERT_EQ(Doc().GetSubFolders(0, 2, text), S_OK) << ShownErrors();
        pugi::xml_document reply;
        ASSERT_TRUE(platform::LoadXml(text, reply));
        bar->Tree().OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{-1, "", reply});
        list = &ShowFolder("Area 100 Feed");
        list->resize(700, 400);
        list->show();
        // Row rectangles and mouse positions depend on a laid-out, exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    }
    void TearDown() override {
        // The bar was built from Doc() and explorer, so it is destroyed before the base teardown
        // runs.
        bar.reset();
        ViewFixture::TearDown();
    }

    // Drags the row by its name, where the user takes hold of it: the first column, which
    // stays in place while the list scrolls sideways. Answers what the drag carries.
    const QMimeData* DragRow(const QString& name) {
        CVXFolderListCtrl& control = list->List();
        // A name not in the list gives -1, which the EXPECT reports with the name.
        const int row = static_cast<int>(Column(*list).indexOf(name));
        EXPECT_GE(row, 0) << name.toStdString();
        // With a fixed first column, the press goes to that column's own viewport, and the row
        // rectangle is taken from that view; otherwise the list's own viewport and rectangle are
        // used.
        QWidget* surface =
            control.FixedColumnView() ? control.FixedColumnView()->viewport() : control.viewport();
        QAbstractItemView* shown = control.FixedColumnView()
                                       ? static_cast<QAbstractItemView*>(control.FixedColumnView())
                                       : &control;
        // The cast calls the base-class scrollTo so the row is on screen before its centre is
        // taken.
        static_cast<QAbstractItemView&>(control).scrollTo(control.Model().index(row, 0));
        const QPoint start = shown->visualRect(control.Model().index(row, 0)).center();
        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        // Moving up by the platform's drag distance plus 4 pixels clearly passes the threshold:
        // with a distance of 10, the move point is 14 pixels above the press.
        const QPoint away = start - QPoint(0, QApplication::startDragDistance() + 4);
        // A hand-built move event with the left button held is sent straight to the same surface
        // that got the press.
        QMouseEvent move(QEvent::MouseMove, away, surface->mapToGlobal(away), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &move);
        // The offscreen platform ends a drag at once; the drag object waits for deletion.
        QDrag* drag = control.viewport()->findChild<QDrag*>();
        return drag ? drag->mimeData() : nullptr;
    }

    // The tree's answers to a drag passing over the folder and dropped on it.
    struct Answers {
        // Whether the tree accepted the enter event.
        bool entered;
        bool movedOver;
        bool dropped;
        // The action the drop event ended with, as set by the tree.
        Qt::DropAction action;
    };
    // Sends enter, move and drop at the centre of the folder's item, all with the same keys. The
    // highlight is read after the move, while the drag is still over the item.
    Answers DropOnFolder(const QMimeData& data, const std::string& folder,
                         Qt::KeyboardModifiers keys) {
        CVXFolderTree& tree = bar->Tree();
        QModelIndex item = tree.Model().IndexOf(OidOf(folder));
        EXPECT_TRUE(item.isValid()) << folder;
        tree.scrollTo(item);
        const QPoint point = tree.visualRect(item).center();
        QDragEnterEvent enter(point, kAllActions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(tree.viewport(), &enter);
        QDragMoveEvent move(point, kAllActions, &data, Qt::LeftButton, keys);
        // Cleared before sending, so isAccepted afterwards reflects only the tree's answer.
        move.ignore();
        QCoreApplication::sendEvent(tree.viewport(), &move);
        highlighted = item.data(Qt::BackgroundRole).isValid();
        QDropEvent drop(point, kAllActions, &data, Qt::LeftButton, keys);
        drop.ignore();
        QCoreApplication::sendEvent(tree.viewport(), &drop);
        return {enter.isAccepted(), move.isAccepted(), drop.isAccepted(), drop.dropAction()};
    }

    // True when the store lists the object as a member of the named folder.
    bool Filed(const std::string& folder, Oid object) {
        return Store().Folders().Contains(OidOf(folder), object);
    }

    std::unique_ptr<CVXFolderBar> bar;
    CVXFolderView* list = nullptr;
    // Set by DropOnFolder from whether the item under the drag had a background colour.
    bool highlighted = false;
};

TEST_P(ListToTreeDragTest, TheKeysSayWhatBecomesOfTheObjects) {
    const ListDragCase& c = GetParam();
    const Oid drum = OidOf("V-101");
    const QMimeData* data = DragRow("V-101");
    ASSERT_NE(data, nullptr) << "no drag started";

    Answers answers = DropOnFolder(*data, "Lines", c.keys);
    EXPECT_TRUE(answers.entered);
    EXPECT_TRUE(answers.movedOver);
    EXPECT_TRUE(highlighted) << "the folder under the drag is marked";
    EXPECT_TRUE(answers.dropped);
    EXPECT_EQ(answers.action, c.action);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();

    // Move leaves V-101 only in Lines. Copy keeps it in Area 100 Feed and files one new "Copy of
    // V-101" in Lines. Link files the same object in both folders.
    const bool copied = c.action == Qt::CopyAction;
    EXPECT_EQ(Filed("Lines", drum), !copied);
    EXPECT_EQ(Filed("Area 100 Feed", drum), c.action != Qt::MoveAction);
    std::vector<workspace_server::ObjectRecord> copies =
        Store().Objects().FindByName("Copy of V-101");
    EXPECT_EQ(copies.size(), copied ? 1u : 0u);
    // Guarded so front() is never taken on an empty result after the size check has already
    // failed.
    if (copied && !copies.empty()) {
        EXPECT_TRUE(Filed("Lines", copies.front().oid));
    }
}

// No keys move, Ctrl copies, and Ctrl+Shift links.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListToTreeDragTest,
    ::testing::Values(ListDragCase{"Move", Qt::NoModifier, Qt::MoveAction},
                      ListDragCase{"Copy", Qt::ControlModifier, Qt::CopyAction},
                      ListDragCase{"Link", Qt::ControlModifier | Qt::ShiftModifier,
                                   Qt::LinkAction}),
    [](const ::testing::TestParamInfo<ListDragCase>& tested) { return tested.param.name; });

} // namespace
