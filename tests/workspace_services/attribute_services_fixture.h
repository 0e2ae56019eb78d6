/*
 * Shared fixture for the attribute-service tests. It extends the demo workspace fixture with
 * folder and history service objects that are made fresh in each SetUp. Get passes the fields of a
 * ViewOptions to GetObjectAttributes in the service's argument order. Attributes wraps Get and
 * parses the reply with pugixml, and DataOf reads one case's Data value from the reply. CaseIdOf
 * and HistoryCount read the store directly, so tests can check side effects without going through
 * the services.
 */
#pragma once

#include "platform/variant_array.h"
#include "platform/xml.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/attributes/embedded_history_services.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace attribute_test {

using workspace_server::CaseId;
using workspace_server::Oid;

// What the attributes view asks GetObjectAttributes for.
struct ViewOptions {
    // By default every show flag is off, units are SI, and no class view or case list is given.
    bool showAll = false;
    bool showAssociations = false;
    bool showSystem = false;
    bool showDeprecated = false;
    bool useDefaultClassView = false;
    std::string unitSet = "SI";
    std::string classView;
    // Each ID is appended to the variant array passed as the case list.
    std::vector<CaseId> caseIds;
    bool showAllCases = false;
};

// The Attribute element of a case in an attribute reply; empty when there is none.
inline pugi::xml_node AttributeOf(const pugi::xml_document& reply, const std::string& caseName,
                                  const std::string& attribute) {
    // Returns the first Attribute with a matching Name inside the first Case with a matching Name.
    // When there is none, it returns an empty node, whose attributes read as "" or 0.
    for (pugi::xml_node node : reply.document_element().children("Case")) {
        if (caseName == node.attribute("Name").value()) {
            for (pugi::xml_node element : node.children("Attribute")) {
                if (attribute == element.attribute("Name").value()) {
                    return element;
                }
            }
        }
    }
    return {};
}

// The demo workspace with the attribute operations reached through the server interfaces.
class AttributeServicesFixture : public test_support::DemoWorkspaceFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, and the service objects are replaced on every test, so
        // none carries over.
        DemoWorkspaceFixture::SetUp();
        folders = std::make_shared<workspace_server::EmbeddedFolderServices>();
        history = std::make_shared<workspace_server::EmbeddedHistoryServices>();
    }

    HRESULT Get(Oid oid, const ViewOptions& options, std::string& reply) {
        platform::VariantArray ids(1);
        for (CaseId id : options.caseIds) {
            ids.Append(platform::Variant(id));
        }
        return folders->GetObjectAttributes(
            workspace, oid, "", options.showAll, options.showAssociations, options.showSystem,
            options.showDeprecated, options.useDefaultClassView, options.unitSet, options.classView,
            "", "", ids, options.showAllCases, reply);
    }

    // The attribute reply, which must succeed and be well-formed.
    std::unique_ptr<pugi::xml_document> Attributes(Oid oid, const ViewOptions& options = {}) {
        auto document = std::make_unique<pugi::xml_document>();
        std::string reply;
        HRESULT hr = Get(oid, options, reply);
        // EXPECT rather than ASSERT, so a failed call still returns a document. That document is
        // empty, and lookups in it yield empty nodes.
        EXPECT_EQ(hr, S_OK) << LastError();
        EXPECT_TRUE(platform::LoadXml(reply, *document)) << reply;
        return document;
    }

    // The attribute's value as the reply shows it in that case (SI units, all cases).
    std::string DataOf(Oid oid, const std::string& caseName, const std::string& attribute,
                       const std::string& unitSet = "SI") {
        // Every category is switched on so the attribute appears whatever its kind. The result is
        // "" when the attribute is absent.
        ViewOptions options;
        options.showAll = true;
        options.showSystem = true;
        options.showAssociations = true;
        options.showDeprecated = true;
        options.unitSet = unitSet;
        auto reply = Attributes(oid, options);
        return AttributeOf(*reply, caseName, attribute).attribute("Data").value();
    }

    HRESULT Set(const std::string& message) {
        return folders->SetObjectAttributes(message, workspace);
    }

    CaseId CaseIdOf(const std::string& name) { return Store().Cases().Get(name).id; }

    std::int64_t HistoryCount() {
        // Counts the rows of the history table, giving -1 when the query yields no value, so a
        // failed query never equals a real count.
        return Store().GetDatabase().QueryInt64("SELECT COUNT(*) FROM history").value_or(-1);
    }

    std::shared_ptr<IVXFolderServices> folders;
    std::shared_ptr<IVXHistoryServices> history;
};

} // namespace attribute_test
