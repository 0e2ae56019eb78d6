/*
 * Checks copying from a folder view to the clipboard, when paste and drop are allowed, and what a
 * drop or dropped files do to the store. OnClipboard parses the clipboard's paste data back into
 * the workspace, source folder and object OIDs. PasteDataOf and PutOnClipboard build paste data
 * for one object taken from Pumps, so the checks vary only the source workspace and the target.
 * The paste and drop checks are parameterized over what the view shows and which row is selected
 * or pointed at.
 */
#include "platform/xml.h"
#include "tests/support/case_name.h"
#include "tests/views/views/view_fixture.h"
#include "views/common/view_command_ids.h"
#include "views/folder/transfer/paste_data.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace ids = view_command_ids;
using test_support::ViewFixture;

class ViewClipboardTest : public ViewFixture {
protected:
    // The paste data on the clipboard: where it comes from and its objects' OIDs.
    struct Copied {
        std::string fromWorkspace;
        // Stays 0 when the attribute is missing, since pugixml's as_int defaults to 0.
        std::int32_t fromFolder = 0;
        std::vector<std::int32_t> objects;
    };
    // Answers nullopt when the clipboard has nothing in the paste format. Otherwise the bytes are
    // turned back into text and read as XML, and each Object child adds its OID in document order.
    std::optional<Copied> OnClipboard() {
        std::optional<std::vector<std::uint8_t>> bytes =
            clipboard.GetData(kPasteDataClipboardFormat);
        if (!bytes) {
            return std::nullopt;
        }
        pugi::xml_document data;
        EXPECT_TRUE(platform::LoadXml(PasteData::FromClipboardBytes(*bytes), data));
        pugi::xml_node root = data.document_element();
        Copied copied{
            root.attribute("FromWorkspace").value(), root.attribute("FromFolderOID").as_int(), {}};
        for (pugi::xml_node object : root.children("Object")) {
            copied.objects.push_back(object.attribute("OID").as_int());
        }
        return copied;
    }

    void PutOnClipboard(const std::string& pasteData) {
        // Replaces whatever was on the clipboard with the paste format alone.
        clipboard.SetData({{kPasteDataClipboardFormat, PasteData::ClipboardBytes(pasteData)}});
    }

    std::string PasteDataOf(const std::string& workspace, const std::string& object) {
        // Always names Pumps as the source folder, whatever the object.
        return PasteData::ForList(workspace, OidOf("Pumps"), {OidOf(object)});
    }
};

// With no selection, copy puts the shown folder itself on the clipboard, so Pumps is both the
// source folder and the only object.
TEST_F(ViewClipboardTest, CopyWithoutASelectionCopiesTheShownFolder) {
    CVXFolderView& view = ShowFolder("Pumps");
    ASSERT_TRUE(view.Commands().Dispatch(ids::kCopy));
    std::optional<Copied> copied = OnClipboard();
    ASSERT_TRUE(copied) << ShownErrors();
    EXPECT_EQ(copied->fromWorkspace, "Demo Plant");
    EXPECT_EQ(copied->fromFolder, OidOf("Pumps"));
    EXPECT_EQ(copied->objects, std::vector<std::int32_t>{OidOf("Pumps")});
}

TEST_F(ViewClipboardTest, CopyOfTwoRowsListsBothInListOrder) {
    CVXFolderView& view = ShowFolder("Pumps");
    // Selected in reverse order, but copied in list order: P-101A before P-101B.
    Select(view, {"P-101B", "P-101A"});
    ASSERT_TRUE(view.Commands().Dispatch(ids::kCopy));
    std::optional<Copied> copied = OnClipboard();
    ASSERT_TRUE(copied) << ShownErrors();
    EXPECT_EQ(copied->fromFolder, OidOf("Pumps"));
    EXPECT_EQ(copied->objects, (std::vector<std::int32_t>{OidOf("P-101A"), OidOf("P-101B")}));
}

// In the root, with no row selected, copy leaves the clipboard empty.
TEST_F(ViewClipboardTest, CopyInTheRootWithoutASelectionCopiesNothing) {
    CVXFolderView& view = OpenFolderView();
    view.OnUpdate(update_kinds::kShowFolder, UpdateHint{0, "", {}});
    view.Commands().Dispatch(ids::kCopy);
    EXPECT_FALSE(OnClipboard());
}

// "&Paste" is enabled as the list's drop check says: for the one selected row, else for the
// shown folder, refusing everything while the list shows no folder.
struct PasteCheckCase {
    const char* name;
    const char* fromWorkspace;
    const char* folder;      // shown with hint 3; empty: the root; null: nothing shown
    const char* selectedRow; // null: none
    // Expected from both CanPasteClipboard and the paste command's enabled state.
    bool mayPaste;
};

class ViewPasteCheck : public ViewClipboardTest,
                       public ::testing::WithParamInterface<PasteCheckCase> {};

TEST_P(ViewPasteCheck, FollowsTheDropCheck) {
    const PasteCheckCase& check = GetParam();
    CVXFolderView& view = OpenFolderView();
    // Null means the view never gets a show-folder hint.
    if (check.folder) {
        std::string folder = check.folder;
        view.OnUpdate(update_kinds::kShowFolder,
                      UpdateHint{folder.empty() ? 0 : OidOf(folder), "", {}});
    }
    if (check.selectedRow) {
        Select(view, {check.selectedRow});
    }
    PutOnClipboard(PasteDataOf(check.fromWorkspace, "P-101A"));
    EXPECT_EQ(view.CanPasteClipboard(), check.mayPaste);
    EXPECT_EQ(view.Commands().Update(ids::kPaste).enabled, check.mayPaste);
}

// A folder row takes the paste into that folder. An object row, the root, a foreign workspace or
// an unshown view refuses it.
INSTANTIATE_TEST_SUITE_P(
    Targets, ViewPasteCheck,
    ::testing::Values(PasteCheckCase{"SameWorkspace", "Demo Plant", "Vessels", nullptr, true},
                      // Another workspace: the catalogue keeps names apart by letter case.
                      PasteCheckCase{"SameNameInOtherCase", "DEMO PLANT", "Vessels", nullptr,
                                     false},
                      PasteCheckCase{"OtherWorkspace", "Other Plant", "Vessels", nullptr, false},
                      PasteCheckCase{"FolderRow", "Demo Plant", "Equipment by Type", "Pumps", true},
                      PasteCheckCase{"ObjectRow", "Demo Plant", "Pumps", "P-102A", false},
                      PasteCheckCase{"Root", "Demo Plant", "", nullptr, false},
                      PasteCheckCase{"FolderRowInTheRoot", "Demo Plant", "", "Lines", false},
                      PasteCheckCase{"NothingShown", "Demo Plant", nullptr, nullptr, false}),
    test_support::CaseName());

TEST_F(ViewClipboardTest, NothingToPasteOnAnEmptyOrForeignClipboard) {
    CVXFolderView& view = ShowFolder("Vessels");
    EXPECT_FALSE(view.CanPasteClipboard());
    // Data in a format other than paste data is refused just like an empty clipboard.
    clipboard.SetData({{"text/plain", {'h', 'i'}}});
    EXPECT_FALSE(view.CanPasteClipboard());
}

// The drop check of the list refuses everything while it shows no folder: the root (0),
// nothing yet, or a result list (-2).
struct DropCheckCase {
    const char* name;
    ViewKind kind;
    const char* folder; // shown with hint 3; empty: the root; null: nothing shown
    bool onFirstRow;    // else below every row, on the shown folder
    // Expected answer of MayDrop for the paste data of P-101A from Pumps.
    bool mayDrop;
};

class ViewDropCheck : public ViewClipboardTest,
                      public ::testing::WithParamInterface<DropCheckCase> {};

TEST_P(ViewDropCheck, RefusesWhileTheShownFolderIsBelowOne) {
    const DropCheckCase& check = GetParam();
    // Generic lambda so the same steps serve the filter view and the folder view.
    auto mayDrop = [&](auto& view) {
        if (check.folder) {
            std::string folder = check.folder;
            view.OnUpdate(update_kinds::kShowFolder,
                          UpdateHint{folder.empty() ? 0 : OidOf(folder), "", {}});
        }
        // The point (5, 100000) lies below every row, so the drop is judged against the shown
        // folder rather than a row.
        QPoint point = check.onFirstRow
                           ? view.List().visualRect(view.List().Model().index(0, 0)).center()
                           : QPoint(5, 100000);
        return view.MayDrop(PasteDataOf("Demo Plant", "P-101A"), point);
    };
    // The filter view case never gets a folder hint, so its view kind alone must refuse.
    bool allowed =
        check.kind == kFilterViewKind ? mayDrop(OpenFilterView()) : mayDrop(OpenFolderView());
    EXPECT_EQ(allowed, check.mayDrop);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ViewDropCheck,
    ::testing::Values(DropCheckCase{"Folder", kFolderViewKind, "Vessels", false, true},
                      DropCheckCase{"FolderRow", kFolderViewKind, "Equipment by Type", true, true},
                      DropCheckCase{"ObjectRow", kFolderViewKind, "Vessels", true, false},
                      DropCheckCase{"Root", kFolderViewKind, "", false, false},
                      DropCheckCase{"FolderRowInTheRoot", kFolderViewKind, "", true, false},
                      DropCheckCase{"NothingShown", kFolderViewKind, nullptr, false, false},
                      DropCheckCase{"FilterView", kFilterViewKind, nullptr, false, false}),
    test_support::CaseName());

TEST_F(ViewClipboardTest, ADropGoesIntoTheShownFolder) {
    auto& view = ShowFolder("Vessels");
    // A move drop files P-101A in Vessels and takes it out of Pumps, the source folder named in
    // the paste data.
    view.Drop(PasteDataOf("Demo Plant", "P-101A"), QPoint(1, 1), DropEffect::Move);
    EXPECT_TRUE(Store().Folders().Contains(OidOf("Vessels"), OidOf("P-101A"))) << ShownErrors();
    EXPECT_FALSE(Store().Folders().Contains(OidOf("Pumps"), OidOf("P-101A")));
    // The drop must reach the frame's refresh at least once.
    EXPECT_GE(frame->refreshes, 1) << "the views are refreshed through the document";
}

TEST_F(ViewClipboardTest, ADropOnAViewShowingNoFolderDoesNothing) {
    // Nothing is shown, so a copy drop must leave the root's membership count and the error count
    // unchanged.
    auto& view = OpenFolderView();
    std::size_t inRoot = Store().Folders().MemberOids(Store().RootFolder()).size();
    view.Drop(PasteDataOf("Demo Plant", "P-101A"), QPoint(1, 1), DropEffect::Copy);
    EXPECT_EQ(Store().Folders().MemberOids(Store().RootFolder()).size(), inRoot);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

TEST_F(ViewClipboardTest, FilesDroppedOnAFilterViewAreRefused) {
    auto& view = OpenFilterView();
    view.OnUpdate(update_kinds::kShowFilter, UpdateHint{-2, "All Pumps", {}});
    std::filesystem::path file = dir / "notes.txt";
    // A real file on disk is needed, since a dropped file is read from its path.
    std::ofstream(file) << "notes";
    std::size_t files = Store().Objects().OfClass("File").size();
    view.FilesDropped({file.string()}, QPoint(1, 1));
    // Exactly one message is shown, and no File object is created.
    EXPECT_EQ(user.MessageTexts(),
              std::vector<std::string>{"You are currently trying to drag a file into the filter "
                                       "view.\nPlease select a valid folder"});
    EXPECT_EQ(Store().Objects().OfClass("File").size(), files);
}

TEST_F(ViewClipboardTest, FilesDroppedOnAFolderViewAreFiledThere) {
    auto& view = ShowFolder("Files");
    std::filesystem::path file = dir / "notes.txt";
    std::ofstream(file) << "notes";
    std::size_t members = Store().Folders().MemberOids(OidOf("Files")).size();
    // The file joins Files as exactly one new member, with no message shown.
    view.FilesDropped({file.string()}, QPoint(1, 1));
    EXPECT_TRUE(user.MessageTexts().empty());
    EXPECT_EQ(Store().Folders().MemberOids(OidOf("Files")).size(), members + 1) << ShownErrors();
}

} // namespace
