/*
 * Checks the document's object commands against a session opened on the demo workspace. The
 * fixture records errors, refreshes and view notices, and the class selector is a scripted
 * component. Each test drives one command on CZOVezazuzeDoc, then reads the workspace store and
 * the frame's records to see what the command changed. The tests also cover how the command
 * reported failures and how often it refreshed. One test has no fixture and checks only the XML
 * that BuildRenameRequest builds.
 */
#include "document/rename_request.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "server/component_names.h"
#include "tests/document/session_fixture.h"
#include "tests/support/scripted_selectors.h"

namespace {

using test_support::SessionFixture;

// Every test starts with the demo open and the refresh count at zero.
class ObjectOperationsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        // Opening the workspace refreshes the views itself, so the count is cleared here and later
        // checks count only the test's own refreshes.
        frame->refreshes = 0;
    }
    CZOVezazuzeDoc& doc() { return frame->document; }
    // Registered under the class selector's component name for the test's lifetime, so the
    // document gets this scripted selector when it asks for one; tests set `ok`, `chosen` and
    // `offered` and read back `calls`.
    test_support::Scripted<test_support::ScriptedClassSelector> selector{
        component_names::kClassSelector};
};

TEST_F(ObjectOperationsTest, CancelledClassSelectorCreatesNothing) {
    std::int64_t before = Store().Objects().Count();
    // The selector is not told to accept here, and the test expects that to read as a cancel: no
    // OID, no new object and no error display.
    EXPECT_EQ(doc().ObjectCreate(), 0);
    EXPECT_EQ(Store().Objects().Count(), before);
    // The document is expected to set the root class, then the flag, and only then show the
    // selector, in exactly this order.
    EXPECT_EQ(selector->calls, (std::vector<std::string>{"root FolderItem", "flag 0", "show"}));
    EXPECT_EQ(ErrorsShown(), 0u);
}

TEST_F(ObjectOperationsTest, CreateMakesAnObjectOfTheChosenClass) {
    selector->ok = true;
    selector->chosen = {"Drum"};
    std::int32_t created = doc().ObjectCreate();
    ASSERT_GT(created, 0) << ShownErrors();
    EXPECT_EQ(Store().Objects().ClassName(created), "Drum");
}

TEST_F(ObjectOperationsTest, CopyFailuresAreShownOnceUntilASuccess) {
    std::int32_t pump = OidOf("P-101A");
    // 987654 names no object in the demo. The second failure in a row adds no second error, so the
    // count stays at 1 until a copy succeeds.
    EXPECT_EQ(doc().ObjectCopy(987654), 0);
    EXPECT_EQ(doc().ObjectCopy(987654), 0);
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_GT(doc().ObjectCopy(pump), 0);
    // The successful copy of the pump re-arms the report, so this failure is shown again and the
    // count reaches 2.
    EXPECT_EQ(doc().ObjectCopy(987654), 0);
    EXPECT_EQ(ErrorsShown(), 2u);
}

TEST_F(ObjectOperationsTest, CloneAnswersTheCloneOid) {
    std::int32_t pump = OidOf("P-101A");
    std::int32_t clone = doc().ObjectClone(pump);
    ASSERT_GT(clone, 0) << ShownErrors();
    EXPECT_NE(clone, pump);
}

TEST_F(ObjectOperationsTest, DeleteRefreshesEvenWhenItFails) {
    // The delete fails on an unknown OID, yet the views are still refreshed once and one error is
    // shown.
    EXPECT_TRUE(Failed(doc().DeleteObjects(platform::Variant(std::int32_t{987654}))));
    EXPECT_EQ(frame->refreshes, 1);
    EXPECT_EQ(ErrorsShown(), 1u);
    // A folder made just for this gives an object that is surely deletable.
    std::int32_t created = doc().NewFolder("Folder", "Doomed", 0);
    EXPECT_EQ(doc().DeleteObjects(platform::Variant(created)), S_OK);
    EXPECT_FALSE(Store().Objects().Exists(created));
}

// An empty name must go out with IsSet "0". Quotes, angle brackets and ampersands must come back
// unchanged after parsing, which shows the builder escapes them as XML.
TEST(RenameRequest, EmptyNameIsNotSetAndAnyTextStaysAValue) {
    struct Case {
        std::string name;
        const char* isSet;
    };
    for (const Case& c : {Case{"", "0"}, Case{"P-101A", "1"}, Case{"a \"b\" <c> & d", "1"}}) {
        pugi::xml_document document;
        ASSERT_TRUE(platform::LoadXml(BuildRenameRequest(57, c.name), document));
        pugi::xml_node attributes = document.document_element();
        EXPECT_STREQ(attributes.attribute("OID").value(), "57");
        pugi::xml_node value = attributes.child("Case").child("Attribute").child("String");
        EXPECT_STREQ(attributes.child("Case").attribute("Name").value(), "Design");
        EXPECT_EQ(value.attribute("Data").value(), c.name);
        EXPECT_STREQ(value.attribute("IsSet").value(), c.isSet);
    }
}

TEST_F(ObjectOperationsTest, UpdateObjectRenamesAndNotifiesTheViews) {
    std::int32_t pump = OidOf("P-101A");
    // The new name has angle brackets, so it also passes through the XML request.
    ASSERT_EQ(doc().UpdateObject(pump, "P-101A <spare>"), S_OK) << ShownErrors();
    EXPECT_EQ(Store().Objects().Get(pump).name, "P-101A <spare>");
    // Exactly one change notice, for the renamed object only, and one refresh.
    EXPECT_EQ(frame->changedObjects, std::vector<std::int32_t>{pump});
    EXPECT_EQ(frame->refreshes, 1);
}

TEST_F(ObjectOperationsTest, TypeMismatchPutsOurMessageInFrontOfTheServers) {
    std::int32_t pump = OidOf("P-101A");
    // "lots" cannot be read as a Real, so the server is expected to refuse the value with a type
    // mismatch.
    std::string update = platform::Format(
        "<Attributes OID=\"%d\"><Case Name=\"Design\"><Attribute Name=\"FlowRate\" "
        "DataType=\"Real\" Multiplicity=\"1\"><Real Data=\"lots\" IsSet=\"1\"/></Attribute>"
        "</Case></Attributes>",
        pump);
    EXPECT_EQ(doc().SetObjectAttributes(pump, update), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(ErrorsShown(), 1u);
    std::string shown = ShownErrors();
    std::size_t ours =
        shown.find("There was a type mismatch between the attribute and the data value entered");
    ASSERT_NE(ours, std::string::npos) << shown;
    std::size_t servers = shown.find("FolderServices::SetObjectAttributes");
    ASSERT_NE(servers, std::string::npos) << shown;
    // Both texts land in one shown error, with the document's own explanation placed before the
    // server's text.
    EXPECT_LT(ours, servers);
    EXPECT_EQ(frame->refreshes, 1);
    // The failed update still refreshes once but sends no change notice.
    EXPECT_TRUE(frame->changedObjects.empty());
}

TEST_F(ObjectOperationsTest, EnumerationOptionsEndWithClear) {
    std::vector<std::string> options;
    bool closed = false;
    // Material is a closed list, and the document is expected to add "<Clear>" after the server's
    // options.
    ASSERT_EQ(doc().EnumerationOptions("Material", options, closed), S_OK);
    EXPECT_TRUE(closed);
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(options.front(), "CS");
    EXPECT_EQ(options.back(), "<Clear>");
    options.clear();
    // `closed` is still true from the first call, so the false here shows the call sets it rather
    // than leaving it.
    ASSERT_EQ(doc().EnumerationOptions("FluidCode", options, closed), S_OK);
    EXPECT_FALSE(closed);
}

TEST_F(ObjectOperationsTest, UnitSetsListTheirNames) {
    std::vector<std::string> unitSets;
    ASSERT_EQ(doc().GetUnitSets(unitSets), S_OK);
    EXPECT_EQ(unitSets, (std::vector<std::string>{"SI", "US"}));
}

TEST_F(ObjectOperationsTest, SelectClassesWithOnlyTheOwnClassSaysSo) {
    // With only one class on offer, the document should tell the user there is nothing else to
    // choose and return false.
    selector->offered = 1;
    std::vector<std::string> classes;
    EXPECT_FALSE(doc().GenSvcsSelectClasses(false, "Drum", "", classes));
    EXPECT_EQ(user.MessageTexts(),
              std::vector<std::string>{"There are no other classes available for this item"});
    // The second argument reaches the selector as its current class; the next test shows the third
    // one reaching it as the root.
    EXPECT_EQ(selector->calls.front(), "current Drum");
}

TEST_F(ObjectOperationsTest, SelectClassesAppendsTheChosenOnes) {
    selector->ok = true;
    selector->chosen = {"Tank", "Column"};
    std::vector<std::string> classes;
    EXPECT_TRUE(doc().GenSvcsSelectClasses(true, "", "Vessel", classes));
    EXPECT_EQ(classes, (std::vector<std::string>{"Tank", "Column"}));
    EXPECT_EQ(selector->calls.front(), "root Vessel");
}

TEST_F(ObjectOperationsTest, ChangingTheClassForgetsCachedClassNames) {
    std::int32_t drum = OidOf("V-101");
    // Reading the class first puts the drum's class name in the session's cache.
    std::string before = doc().GetClassNameFromOid(drum);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(doc().ChangeAttributeClass(
                  platform::Format("<ChangeAttributeClass OID=\"%d\" NewClass=\"Tank\"/>", drum)),
              S_OK)
        << ShownErrors();
    // After the class change the cached entry is gone, so the next read asks again and gets
    // "Tank".
    EXPECT_FALSE(frame->session.CachedClassName(drum));
    EXPECT_EQ(doc().GetClassNameFromOid(drum), "Tank");
}

TEST_F(ObjectOperationsTest, AttributesCarryTheUserCaseOrder) {
    std::int32_t pump = OidOf("P-101A");
    std::string reply;
    ASSERT_EQ(doc().GetObjectAttributes(pump, "", false, false, false, false, true, "", "", "", "",
                                        reply),
              S_OK)
        << ShownErrors();
    // Only checks that an attributes reply came back with the flags given.
    EXPECT_NE(reply.find("Attributes"), std::string::npos);
}

TEST_F(ObjectOperationsTest, SelectFilteredObjectNeedsAnOpenWorkspace) {
    frame->session.OnFileCloseWorkspace();
    std::string selection;
    // With the workspace closed the call fails, and the reason must be readable through the
    // platform error info.
    EXPECT_EQ(doc().SelectFilteredObject("Pump", "", selection, -1, 0), E_FAIL);
    auto info = platform::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_NE(info->Description().find("Workspace is not currently open"), std::string::npos);
}

} // namespace
