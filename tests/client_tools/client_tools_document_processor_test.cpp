/*
 * Checks that the document processor can be reached through the client tools component. The
 * registered component is created as a processor factory, and a processor is made from that
 * factory. Submitting a current diagram of the demo workspace answers XML whose ErrorCode is 0 and
 * whose Status is 2. TearDown unregisters the progid before the workspace fixture tears down.
 */
#include "platform/component_registry.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "server/document_components.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/client_tools/client_tools_globals.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace workspace_server {
namespace {

// The client reaches the document processor through the client tools component.
class ClientToolsDocumentProcessorTest : public test_support::DemoWorkspaceFixture {
protected:
    void TearDown() override {
        platform::ComponentRegistry::Instance().Unregister(kProgId);
        DemoWorkspaceFixture::TearDown();
    }

    const std::string kProgId = platform::Format(kClientToolsProgIdFormat, kClientToolsVersion);
};

TEST_F(ClientToolsDocumentProcessorTest, TheComponentGivesTheProcessor) {
    RegisterClientTools();
    std::shared_ptr<IVXDocumentProcessorFactory> factory;
    ASSERT_EQ(platform::ComponentRegistry::Instance().CreateInstance(kProgId, factory), S_OK);
    std::shared_ptr<IVXDocumentProcessor> processor;
    ASSERT_EQ(factory->CreateDocumentProcessor(0, processor), S_OK);
    ASSERT_TRUE(processor);

    Oid diagram = OidOf("PID-100-01"); // current
    std::string answer;
    // LastError is streamed only when Submit fails, to show why it failed.
    ASSERT_EQ(processor->Submit(workspace, diagram, answer), S_OK) << LastError();
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(answer, document));
    EXPECT_STREQ(document.document_element().child_value("ErrorCode"), "0");
    EXPECT_STREQ(document.document_element().child_value("Status"), "2");
}

} // namespace
} // namespace workspace_server
