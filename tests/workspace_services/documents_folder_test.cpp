/*
 * Tests GetDocumentFolderContentDeep, which lists the documents under a folder and under every
 * folder nested in it. Deep calls the service, expects S_OK, and parses the reply. It then checks
 * that the root is DocumentFolderContents with the folder's OID, and collects each child's OID,
 * Name and Class in reply order. Every child must be a Document element. The tests build nested
 * folders with the fixture's Make and compare the whole ordered list. They also check the error
 * codes, that the reply is left untouched on failure, and that names come back verbatim.
 */
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using test_support::FolderServicesFixture;
using workspace_server::DB_E_NOTFOUND;

class DocumentFolderDeepTest : public FolderServicesFixture {
protected:
    struct Entry {
        int oid;
        std::string name;
        std::string className;
        // The defaulted == compares all three fields, so EXPECT_EQ on vectors checks order and
        // content together.
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    std::vector<Entry> Deep(Oid folder) {
        std::string reply;
        HRESULT hr = services->GetDocumentFolderContentDeep(workspace, folder, reply);
        EXPECT_EQ(hr, S_OK) << LastError();
        pugi::xml_document document;
        Load(reply, document);
        pugi::xml_node root = document.document_element();
        EXPECT_STREQ(root.name(), "DocumentFolderContents");
        EXPECT_EQ(root.attribute("OID").as_int(), folder);
        std::vector<Entry> entries;
        for (pugi::xml_node child : root.children()) {
            EXPECT_STREQ(child.name(), "Document");
            entries.push_back({child.attribute("OID").as_int(), child.attribute("Name").value(),
                               child.attribute("Class").value()});
        }
        return entries;
    }
};

TEST_F(DocumentFolderDeepTest, ListsDocumentsOfNestedFoldersOnceDepthFirst) {
    // Make takes a class, a name and the folders to file it in. The pump and the drawing template
    // are not documents, so neither appears in any list.
    Oid outer = Make("DocumentFolder", "Review Pack", {Root()});
    Oid first = Make("Datasheet", "DS-first", {outer});
    Oid inner = Make("Folder", "Inner", {outer});
    Oid last = Make("PPID", "PID-last", {outer});
    Make("CentrifugalPump", "P-900", {outer, inner});
    Oid second = Make("Datasheet", "DS-second", {inner});
    // The datasheet is now filed in both the outer and the inner folder, yet it is listed only at
    // its first place.
    Store().Folders().Add(inner, first); // filed twice, listed once
    Oid deepest = Make("Folder", "Deepest", {inner});
    Oid diagram = Make("PFD", "PFD-deep", {deepest});
    Make("DrawingTemplate", "A1 sheet", {deepest});

    // Depth-first order: outer's first member, then everything inside Inner (its datasheet, then
    // Deepest's diagram), then outer's last member.
    EXPECT_EQ(Deep(outer), (std::vector<Entry>{{first, "DS-first", "Datasheet"},
                                               {second, "DS-second", "Datasheet"},
                                               {diagram, "PFD-deep", "PFD"},
                                               {last, "PID-last", "PPID"}}));
    EXPECT_EQ(Deep(deepest), (std::vector<Entry>{{diagram, "PFD-deep", "PFD"}}));
    // An empty folder gives an empty list, not an error.
    EXPECT_TRUE(Deep(Make("Folder", "Empty", {outer})).empty());
}

TEST_F(DocumentFolderDeepTest, TheDemoDocumentsFolderListsEveryDocument) {
    std::vector<Entry> entries = Deep(OidOf("Documents"));
    // Every datasheet and diagram in the demo is expected exactly once.
    std::size_t documents =
        Store().Objects().OfClass("Datasheet").size() + Store().Objects().OfClass("Diagram").size();
    EXPECT_EQ(entries.size(), documents);
    // The root reaches them too, through the areas and status folders, still once each.
    EXPECT_EQ(Deep(0).size(), documents);
}

TEST_F(DocumentFolderDeepTest, ErrorsAreClear) {
    struct Case {
        const char* what;
        Oid folder;
        HRESULT code;
    };
    // A negative OID is treated like an unknown one. An existing object that is not a folder gives
    // E_INVALIDARG.
    const Case cases[] = {
        {"unknown OID", 999999, DB_E_NOTFOUND},
        {"negative OID", -5, DB_E_NOTFOUND},
        {"an object that is not a folder", OidOf("DS-P-101A"), E_INVALIDARG},
        {"a pipe", OidOf("100-P-001-150-A1"), E_INVALIDARG},
    };
    for (const Case& c : cases) {
        // The "untouched" sentinel shows that a failing call never writes to the reply.
        std::string reply = "untouched";
        EXPECT_EQ(services->GetDocumentFolderContentDeep(workspace, c.folder, reply), c.code)
            << c.what;
        EXPECT_EQ(reply, "untouched") << c.what;
        EXPECT_FALSE(LastError().empty()) << c.what;
    }
    // Once the workspace is closed, even the root fails with E_FAIL.
    ASSERT_EQ(embedded->Close(), S_OK);
    std::string reply;
    EXPECT_EQ(services->GetDocumentFolderContentDeep(workspace, 0, reply), E_FAIL);
}

TEST_F(DocumentFolderDeepTest, NamesAreGivenVerbatim) {
    // The name holds quotes, a fake Document element, an ampersand, a CDATA end and a non-ASCII
    // letter.
    const std::string name = "DS \"<Document OID='1'/>\" & ]]> Ω";
    Oid folder = Make("DocumentFolder", "Odd", {Root()});
    Oid sheet = Make("Datasheet", name, {folder});
    EXPECT_EQ(Deep(folder), (std::vector<Entry>{{sheet, name, "Datasheet"}}));
}

} // namespace
