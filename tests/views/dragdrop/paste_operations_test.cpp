/*
 * Tests the paste and drop operations of a folder view against the demo workspace that the session
 * fixture opens. A FolderDropHandler is installed on a plain QTreeView through CDragDropManager,
 * so Qt drag events sent to the view's viewport reach paste_operations through the handler's Drop,
 * MayDrop and FilesDropped. Clipboard tests go through CClipboardManager, which uses the in-memory
 * clipboard that SetUp installs and TearDown removes. Each test compares folder membership in the
 * store before and after, and checks the errors shown and the frame's refresh count. A
 * parameterized suite switches the session to another workspace to check that data copied in the
 * demo is refused there.
 */
#include "platform/clipboard.h"
#include "tests/document/session_fixture.h"
#include "views/folder/transfer/clipboard_manager.h"
#include "views/folder/transfer/drag_drop_manager.h"
#include "views/folder/transfer/paste_data.h"
#include "views/folder/transfer/paste_operations.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUrl>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using test_support::SessionFixture;
using ::testing::HasSubstr;
using workspace_server::Oid;

// What the object list or the folder tree does with drops once it knows its folder: here the
// folder is fixed, and the selection is whatever the test sets.
class FolderDropHandler : public CDragDropHandler {
public:
    // Keeps only a reference to the document, so the fixture constructs the handler after
    // OpenDemo, when frame->document exists.
    explicit FolderDropHandler(CZOVezazuzeDoc& document) : document_(document) {}

    // Copy calls this, so a test sets shownFolder and selected first; the workspace name comes
    // from the open session, which lets the other-workspace test carry demo data into a different
    // session.
    std::string WritePasteData() override {
        return PasteData::ForList(document_.Host().Session().workspaceName, shownFolder, selected);
    }
    void Drop(const std::string& pasteData, std::optional<QPoint>, DropEffect effect) override {
        // The point is ignored: every drop and paste lands in targetFolder, with the effect the
        // manager derived from the keys held.
        paste_operations::CarryOutPaste(document_, targetFolder, pasteData, effect);
    }
    // Only the data and targetFolder decide; the point inside the view does not matter here.
    bool MayDrop(const std::string& pasteData, QPoint) override {
        return paste_operations::MayPaste(document_, targetFolder, pasteData);
    }
    void DragLeft() override {}
    // Dropped local files are filed into targetFolder regardless of the point, one object per
    // path.
    void FilesDropped(const std::vector<std::string>& paths, QPoint) override {
        paste_operations::AddDroppedFiles(document_, targetFolder, paths);
    }

    // Plain fields that tests set before each copy or drop; shownFolder and selected only feed
    // WritePasteData, while targetFolder receives drops and pastes.
    std::int32_t shownFolder = 0;
    std::vector<std::int32_t> selected;
    std::int32_t targetFolder = 0;

private:
    CZOVezazuzeDoc& document_;
};

class PasteOperationsTest : public SessionFixture {
protected:
    // The order matters: the fixture's SetUp must run before OpenDemo, the demo must be open
    // before the handler takes the document, and the clipboard must be in place before any
    // CClipboardManager copies.
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        platform::SetClipboard(&clipboard);
        handlerOfView = std::make_unique<FolderDropHandler>(frame->document);
        CDragDropManager::Install(view, *handlerOfView);
        // Gives the viewport a size that contains kPoint, the point every synthetic event uses.
        view.resize(300, 200);
    }
    void TearDown() override {
        // Removes the member clipboard from the platform before the fixture, and then this object,
        // are destroyed.
        platform::SetClipboard(nullptr);
        SessionFixture::TearDown();
    }

    CZOVezazuzeDoc& doc() { return frame->document; }

    // A drag entering the view, moving to a point and dropping there, as Qt delivers it.
    bool DropOnView(const QMimeData& data, Qt::KeyboardModifiers keys) {
        SendEnterAndMove(data, keys);
        QDropEvent drop(QPointF(kPoint), kActions, &data, Qt::LeftButton, keys);
        // Cleared so that isAccepted reports only whether the view's drop handling accepted it.
        drop.ignore();
        QCoreApplication::sendEvent(view.viewport(), &drop);
        return drop.isAccepted();
    }
    // Whether the view shows it takes the data at the point; the drag then leaves.
    bool MayDropOnView(const QMimeData& data) {
        // The leave event ends the drag, so a following DropOnView starts again with a fresh
        // enter.
        bool accepted = SendEnterAndMove(data, Qt::NoModifier);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(view.viewport(), &leave);
        return accepted;
    }
    bool SendEnterAndMove(const QMimeData& data, Qt::KeyboardModifiers keys) {
        QDragEnterEvent enter(kPoint, kActions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(kPoint, kActions, &data, Qt::LeftButton, keys);
        // Both enter and move must be accepted; the move starts ignored so its acceptance comes
        // from the view's handling alone.
        move.ignore();
        QCoreApplication::sendEvent(view.viewport(), &move);
        return enter.isAccepted() && move.isAccepted();
    }
    // Creates the dropped directory under the fixture's dir when needed; the temporary stream
    // closes at the end of the statement, so the file is complete before a drop reads it.
    std::string WriteFile(const std::string& name, const std::string& content) {
        std::filesystem::path path = dir / "dropped" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content;
        return path.string();
    }
    // Returns the members of folder not in before, in MemberOids order; for example before {4, 9}
    // and members {4, 9, 12} give {12}.
    std::vector<Oid> NewMembers(Oid folder, const std::vector<Oid>& before) {
        std::vector<Oid> added;
        for (Oid oid : Store().Folders().MemberOids(folder)) {
            if (std::find(before.begin(), before.end(), oid) == before.end()) {
                added.push_back(oid);
            }
        }
        return added;
    }

    static constexpr QPoint kPoint{20, 10};
    // All three actions are offered, so the drop effect follows the keys: in these tests Control
    // leads to a copy and no modifier to a move.
    static constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

    platform::MemoryClipboard clipboard;
    QStandardItemModel model;
    QTreeView view;
    std::unique_ptr<FolderDropHandler> handlerOfView; // the session's document exists from SetUp on
    FolderDropHandler& handler() { return *handlerOfView; }
};

// Copy writes the list-form paste data through the handler, and Paste hands it to Drop with
// targetFolder; a copy creates a new object named after the original and leaves the original in
// its folder.
TEST_F(PasteOperationsTest, PasteCopiesAnObjectIntoAnotherFolder) {
    const Oid area100 = OidOf("Area 100 Feed");
    const Oid area300 = OidOf("Area 300 Separation");
    const Oid drum = OidOf("V-101");
    const std::vector<Oid> before = Store().Folders().MemberOids(area300);

    handler().shownFolder = area100;
    handler().selected = {drum};
    CClipboardManager clipboardManager(handler());
    ASSERT_TRUE(clipboardManager.Copy());
    handler().targetFolder = area300;
    // MayPaste is checked directly on the text the clipboard manager holds before Paste uses it.
    ASSERT_TRUE(paste_operations::MayPaste(doc(), area300, *clipboardManager.PasteDataText()));
    ASSERT_TRUE(clipboardManager.Paste());

    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    std::vector<Oid> added = NewMembers(area300, before);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(added[0], drum);
    workspace_server::ObjectRecord copy = Store().Objects().Get(added[0]);
    EXPECT_EQ(copy.className, "Drum");
    EXPECT_EQ(copy.name, "Copy of V-101");
    EXPECT_TRUE(Store().Folders().Contains(area100, drum)); // the original stays
    EXPECT_GE(frame->refreshes, 1);
}

TEST_F(PasteOperationsTest, DropWithoutKeysMovesTheObjectOutOfItsFolder) {
    const Oid area100 = OidOf("Area 100 Feed");
    const Oid area200 = OidOf("Area 200 Reaction");
    const Oid pump = OidOf("P-101B");
    std::unique_ptr<QMimeData> data =
        CDragDropManager::MimeDataFor(PasteData::ForList("Demo Plant", area100, {pump}));
    handler().targetFolder = area200;

    EXPECT_TRUE(MayDropOnView(*data));
    EXPECT_TRUE(DropOnView(*data, Qt::NoModifier));

    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_TRUE(Store().Folders().Contains(area200, pump));
    EXPECT_FALSE(Store().Folders().Contains(area100, pump));
}

// Tree-form data names a folder and its parent; dropping it moves the folder from root under
// Lines.
TEST_F(PasteOperationsTest, TreeFormMovesAFolderUnderAnotherParent) {
    const Oid files = OidOf("Files");
    const Oid lines = OidOf("Lines");
    const Oid root = Store().RootFolder();
    std::unique_ptr<QMimeData> data =
        CDragDropManager::MimeDataFor(PasteData::ForTreeFolder("Demo Plant", root, files));
    handler().targetFolder = lines;

    EXPECT_TRUE(DropOnView(*data, Qt::NoModifier));

    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    EXPECT_TRUE(Store().Folders().Contains(lines, files));
    EXPECT_FALSE(Store().Folders().Contains(root, files));
}

// The workspace in the data differs from the session's, so the check refuses it, and a drop that
// still arrives shows the message matching the effect: Control for copy, no modifier for move.
TEST_F(PasteOperationsTest, DropFromAnotherWorkspaceIsRefusedWithTheMessageOfItsEffect) {
    struct Case {
        Qt::KeyboardModifiers keys;
        const char* message;
    };
    const Oid area100 = OidOf("Area 100 Feed");
    const Oid area200 = OidOf("Area 200 Reaction");
    const Oid pump = OidOf("P-101B");
    std::unique_ptr<QMimeData> data =
        CDragDropManager::MimeDataFor(PasteData::ForList("North Plant", area100, {pump}));
    handler().targetFolder = area200;
    EXPECT_FALSE(MayDropOnView(*data)); // the drop check says no at once
    // A drop that arrives all the same (another program's drag may not ask) is refused.

    for (const Case& c :
         {Case{Qt::ControlModifier, "Unable to copy the data because the destination workspace "
                                    "is different to the original"},
          Case{Qt::NoModifier, "Unable to move the data because the destination workspace is "
                               "different to the original"}}) {
        const std::size_t shown = ErrorsShown();
        // The return value is not used; each round must add exactly one error, read back as the
        // last one shown.
        DropOnView(*data, c.keys);
        ASSERT_EQ(ErrorsShown(), shown + 1);
        const std::string error = errorDisplay->shown->back();
        // The shown error carries the description and the result code as quoted attributes.
        EXPECT_THAT(error, HasSubstr(std::string("Desc=\"") + c.message + "\""));
        EXPECT_THAT(error, HasSubstr("HR=\"E_FAIL\""));
    }
    EXPECT_TRUE(Store().Folders().Contains(area100, pump));
    EXPECT_FALSE(Store().Folders().Contains(area200, pump));
}

TEST_F(PasteOperationsTest, UnreadablePasteDataIsReportedAndNothingIsPasted) {
    const Oid area200 = OidOf("Area 200 Reaction");
    const std::vector<Oid> before = Store().Folders().MemberOids(area200);
    // This text is not accepted as paste data: the call returns E_FAIL, shows one error and leaves
    // the target folder's members unchanged.
    HRESULT hr = paste_operations::CarryOutPaste(
        doc(), area200, "<PasteData FromWorkspace = \"Demo Plant\" FromFolderOID = \"x\" >",
        DropEffect::Copy);
    EXPECT_EQ(hr, E_FAIL);
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_THAT(ShownErrors(), HasSubstr("The paste data cannot be read"));
    EXPECT_EQ(Store().Folders().MemberOids(area200), before);
}

TEST_F(PasteOperationsTest, ServerRefusalOfThePasteIsShown) {
    const Oid area100 = OidOf("Area 100 Feed");
    const Oid root = Store().RootFolder();
    // A folder into itself.
    HRESULT hr = paste_operations::CarryOutPaste(
        doc(), area100, PasteData::ForTreeFolder("Demo Plant", root, area100), DropEffect::Move);
    EXPECT_TRUE(Failed(hr));
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_THAT(ShownErrors(), HasSubstr("cannot be pasted into itself"));
    EXPECT_TRUE(Store().Folders().Contains(root, area100));
}

// Three local-file URLs go through the handler's FilesDropped; each becomes a File object named
// after its file, and each filing refreshes the frame once.
TEST_F(PasteOperationsTest, ThreeDroppedFilesBecomeThreeFileObjectsOfTheFolder) {
    const Oid files = OidOf("Files");
    const std::vector<Oid> before = Store().Folders().MemberOids(files);
    const std::vector<std::string> paths{WriteFile("pump curve.csv", "flow,head\n10,40\n"),
                                         WriteFile("notes.txt", "check seals"),
                                         WriteFile("layout.dxf", "0\nSECTION\n")};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(paths[0])),
                  QUrl::fromLocalFile(QString::fromStdString(paths[1])),
                  QUrl::fromLocalFile(QString::fromStdString(paths[2]))});
    handler().targetFolder = files;
    EXPECT_TRUE(MayDropOnView(data));
    // Taken after MayDropOnView so that only the drop's refreshes are counted.
    const int refreshes = frame->refreshes;
    EXPECT_TRUE(DropOnView(data, Qt::NoModifier));

    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    std::vector<Oid> added = NewMembers(files, before);
    ASSERT_EQ(added.size(), 3u);
    std::sort(added.begin(), added.end()); // made in drop order
    const std::vector<std::string> names{"pump curve.csv", "notes.txt", "layout.dxf"};
    for (std::size_t index = 0; index < added.size(); ++index) {
        workspace_server::ObjectRecord file = Store().Objects().Get(added[index]);
        EXPECT_EQ(file.className, "File");
        EXPECT_EQ(file.name, names[index]);
    }
    EXPECT_EQ(frame->refreshes - refreshes, 3); // each file filed by its own request
}

TEST_F(PasteOperationsTest, FailingFileStopsTheDropAndKeepsTheFilesBeforeIt) {
    const Oid files = OidOf("Files");
    const std::vector<Oid> before = Store().Folders().MemberOids(files);
    // The middle path is never written, so filing stops there: first.txt stays and third.txt is
    // never attempted.
    const std::vector<std::string> paths{WriteFile("first.txt", "one"),
                                         (dir / "dropped" / "missing.txt").string(),
                                         WriteFile("third.txt", "three")};
    EXPECT_TRUE(Failed(paste_operations::AddDroppedFiles(doc(), files, paths)));

    EXPECT_EQ(ErrorsShown(), 1u);
    std::vector<Oid> added = NewMembers(files, before);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Store().Objects().Get(added[0]).name, "first.txt");
    EXPECT_TRUE(Store().Objects().FindByName("third.txt").empty());
}

// Both refusals reach the user as plain messages, in call order, and none counts as an error.
TEST_F(PasteOperationsTest, FilesDroppedWhereNoFileCanGoAreRefusedWithTheirMessages) {
    paste_operations::RefuseFileDropOnFilterView();
    paste_operations::RefuseFileDropOnRootFolder();
    EXPECT_EQ(
        user.MessageTexts(),
        (std::vector<std::string>{"You are currently trying to drag a file into the filter view.\n"
                                  "Please select a valid folder",
                                  "You are currently trying to drag a file into the root folder.\n"
                                  "Please select a valid folder"}));
    EXPECT_EQ(ErrorsShown(), 0u);
}

// Another workspace, also one whose name differs from the demo's only in letter case: the
// catalogue keeps such names apart, and so must the paste.
class OtherWorkspacePasteTest : public PasteOperationsTest,
                                public ::testing::WithParamInterface<const char*> {};

// Data copied while the demo is open is pasteable there, but after the session switches to the
// other workspace it is refused, and a paste shows the copy message and leaves the new root folder
// empty.
TEST_P(OtherWorkspacePasteTest, CopiedDataIsNotPasteableThere) {
    const std::string other = GetParam();
    catalog->Create(other);
    const Oid area100 = OidOf("Area 100 Feed");
    handler().shownFolder = area100;
    handler().selected = {OidOf("V-101")};
    CClipboardManager clipboardManager(handler());
    ASSERT_TRUE(clipboardManager.Copy());
    ASSERT_TRUE(paste_operations::MayPaste(doc(), 0, *clipboardManager.PasteDataText()));

    frame->session.OnFileCloseWorkspace();
    frame->session.OpenAtStartup(other);
    ASSERT_EQ(frame->session.workspaceName, other) << ShownErrors();

    // The clipboard keeps its data across the workspace switch, so the refusal comes from the
    // workspace check alone.
    ASSERT_TRUE(clipboardManager.HasPasteData());
    EXPECT_FALSE(paste_operations::MayPaste(doc(), 0, *clipboardManager.PasteDataText()));
    handler().targetFolder = 0;
    clipboardManager.Paste();
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_THAT(ShownErrors(), HasSubstr("Unable to copy the data because the destination "
                                         "workspace is different to the original"));
    EXPECT_TRUE(Store().Folders().MemberOids(Store().RootFolder()).empty()) << "nothing pasted";
}

// The name generator turns each parameter into a valid test name, since gtest names allow no
// spaces: a name starting with North becomes OtherName, any other SameNameInOtherCase.
INSTANTIATE_TEST_SUITE_P(Names, OtherWorkspacePasteTest,
                         ::testing::Values("North Plant", "demo plant"),
                         [](const ::testing::TestParamInfo<const char*>& tested) {
                             return std::string(tested.param).find("North") == 0
                                        ? std::string("OtherName")
                                        : std::string("SameNameInOtherCase");
                         });

} // namespace
