/*
 * Checks that the data service treats quotes, SQL and markup in a request as plain values or
 * unknown names, and never as instructions. SetUp takes a fingerprint of the store and TearDown
 * compares it again. As a result every test, including the failing and oversized requests, also
 * proves that the workspace was left untouched. QueryWith builds requests through the pugixml DOM,
 * so hostile values arrive correctly escaped, as a client would send them. The fixture's Run
 * returns an Ending with state, error code, response and error document, which the tests inspect.
 */
#include "platform/text.h"
#include "platform/xml.h"
#include "tests/workspace_services/data_service_fixture.h"
#include "tests/workspace_services/workspace_fingerprint.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <string>

namespace test_support {
namespace {

// Text a request might carry to change what the server does: quotes, SQL, markup.
const std::string kHostile = "x' OR '1'='1\"; DROP TABLE objects; -- ]]> <![CDATA[ %_ \\";

// The request text with the hostile value put in through the DOM, as a client would.
std::string QueryWith(const char* element, const char* attribute, const std::string& value,
                      const char* extra = nullptr) {
    // The document is Query Class="Object", then Where, then the given element carrying the
    // attribute and an optional Operator. Serialization escapes the value, so the request stays
    // well-formed whatever the value holds.
    pugi::xml_document document;
    pugi::xml_node query = document.append_child("Query");
    query.append_attribute("Class") = "Object";
    pugi::xml_node where = query.append_child("Where");
    pugi::xml_node node = where.append_child(element);
    node.append_attribute(attribute) = value.c_str();
    if (extra) {
        node.append_attribute("Operator") = extra;
    }
    return platform::XmlToString(document);
}

class HostileRequestTest : public DataServiceFixture {
protected:
    void SetUp() override {
        DataServiceFixture::SetUp();
        // Taken after the base SetUp, so fixture preparation is not counted as a change.
        before = WorkspaceFingerprint::Of(Store());
    }
    void TearDown() override {
        // Compared before the base TearDown while the store is still reachable.
        EXPECT_EQ(WorkspaceFingerprint::Of(Store()), before) << "the workspace changed";
        DataServiceFixture::TearDown();
    }

    // Tests that change the workspace on purpose retake this before making requests.
    WorkspaceFingerprint before;
};

TEST_F(HostileRequestTest, HostileValuesAreOnlyValues) {
    pugi::xml_document document;
    pugi::xml_node condition = document.append_child("Query");
    condition.append_attribute("Class") = "Object";
    pugi::xml_node compare = condition.append_child("Where").append_child("Condition");
    compare.append_attribute("Field") = "Name";
    compare.append_attribute("Operator") = "Contains";
    // Completing with Rows="0" shows that the quote and OR text were matched as a literal
    // substring and did not widen the query to every row.
    compare.append_attribute("Value") = kHostile.c_str();
    Ending ending = Run(platform::XmlToString(document));
    EXPECT_EQ(ending.state, kDataServiceCallCompleted) << ending.errorDocument;
    EXPECT_NE(ending.response.find("Rows=\"0\""), std::string::npos) << ending.response;
}

TEST_F(HostileRequestTest, HostileNamesAreRefusedAsUnknown) {
    struct Case {
        std::string request;
        HRESULT code;
    };
    pugi::xml_document document;
    pugi::xml_node query = document.append_child("Query");
    query.append_attribute("Class") = kHostile.c_str();
    // Each request names an unknown class, attribute, field, parent class, case or new-folder
    // class, or gives a folder OID that is not a number. Each must fail with the code listed next
    // to it.
    const Case cases[] = {
        {platform::XmlToString(document), workspace_server::DB_E_NOTFOUND},
        {QueryWith("Condition", "Attribute", kHostile, "IsSet"), DISP_E_MEMBERNOTFOUND},
        {QueryWith("Condition", "Field", kHostile, "IsSet"), DISP_E_MEMBERNOTFOUND},
        {QueryWith("DerivedFrom", "Class", kHostile), workspace_server::DB_E_NOTFOUND},
        {QueryWith("InFolder", "OID", "1; DROP TABLE objects"), E_INVALIDARG},
        {"<Query Class=\"Pump\" Case=\"" + platform::EscapeXmlAttribute(kHostile) + "\"/>",
         workspace_server::DB_E_NOTFOUND},
        {"<Change><NewFolder Parent=\"0\" Name=\"Folder\" Class=\"" +
             platform::EscapeXmlAttribute(kHostile) + "\"/></Change>",
         E_INVALIDARG},
    };
    for (const Case& c : cases) {
        Ending ending = Run(c.request);
        EXPECT_EQ(ending.state, kDataServiceCallFailed) << c.request;
        EXPECT_EQ(ending.error, c.code) << c.request << "\n" << ending.errorDocument;
        // The error document keeps its one element whatever the message quotes.
        EXPECT_EQ(ending.errorDocument.rfind("<VXError Desc=\"", 0), 0u);
        // The prefix is 15 characters long, with its opening quote at index 14. The first quote
        // found from 15 on must therefore be the one closing Desc just before Src, which shows
        // that no quote from the message escaped into the markup.
        EXPECT_EQ(ending.errorDocument.find('"', 15), ending.errorDocument.find("\" Src="));
    }
}

TEST_F(HostileRequestTest, AnObjectNamedWithMarkupComesBackWhole) {
    // Written on another connection, so that this test's fingerprint sees no change.
    const std::string name = "P-1 <\"A&B\"> ]]> 'x'";
    {
        // A second store on the same file, scoped so that it closes before the fingerprint is
        // taken again.
        auto other = workspace_server::WorkspaceStore::Open(File());
        // Renames the first object found as P-101A; front() requires that the demo has it.
        other->Objects().Rename(other->Objects().FindByName("P-101A").front().oid, name, Author());
    }
    // Taken after the deliberate rename so that TearDown looks only for changes made by the
    // request below.
    before = WorkspaceFingerprint::Of(Store());
    pugi::xml_document reply;
    // IsSet on Name returns every named object. One row's Value, once unescaped, must equal the
    // name exactly.
    Reply(QueryWith("Condition", "Field", "Name", "IsSet"), reply);
    bool found = false;
    for (pugi::xml_node row : reply.document_element().children("Row")) {
        found = found || name == row.child("Value").text().get();
    }
    EXPECT_TRUE(found);
}

// Ten megabytes of request are read and answered (or refused) like any other.
TEST_F(HostileRequestTest, ATenMegabyteRequestChangesNothing) {
    // 10u << 20 is 10,485,760 bytes.
    const std::string big(10u << 20, 'x');
    // A small query done first shows that the service answers normally before the large requests
    // are sent.
    Ending query = Run(QueryWith("Condition", "Field", "Name", "Contains"));
    ASSERT_EQ(query.state, kDataServiceCallCompleted);

    pugi::xml_document document;
    pugi::xml_node compare = document.append_child("Query");
    compare.append_attribute("Class") = "Object";
    compare = compare.append_child("Where").append_child("Condition");
    compare.append_attribute("Field") = "Name";
    compare.append_attribute("Operator") = "Equals";
    // The huge value used in an Equals comparison still completes and matches no row.
    compare.append_attribute("Value") = big.c_str();
    Ending answered = Run(platform::XmlToString(document));
    EXPECT_EQ(answered.state, kDataServiceCallCompleted) << answered.errorDocument;
    EXPECT_NE(answered.response.find("Rows=\"0\""), std::string::npos);

    // Naming a new folder with the huge text is refused with E_INVALIDARG; TearDown checks that no
    // folder was written.
    Ending refused = Run("<Change><NewFolder Parent=\"0\" Name=\"" + big + "\"/></Change>");
    EXPECT_EQ(refused.state, kDataServiceCallFailed);
    EXPECT_EQ(refused.error, E_INVALIDARG);

    // An unterminated document followed by ten megabytes is refused with E_INVALIDARG.
    Ending unclosed = Run("<Query Class=\"Object\"><Where>" + big);
    EXPECT_EQ(unclosed.state, kDataServiceCallFailed);
    EXPECT_EQ(unclosed.error, E_INVALIDARG);
}

} // namespace
} // namespace test_support
