/*
 * Tests two folder services, GetFolderInfoForPbs and CreatePbsContainer. GetFolderInfoForPbs
 * returns XML that lists the template items a folder offers for the level below it (Site, Plant,
 * Area, Unit). CreatePbsContainer makes a PbsV2Container from one such item under a parent. The
 * fixture helpers chain in the way the client uses them: Info fetches the reply, Select reads its
 * texts by XPath, and Create passes an offered OID back in. Level and TemplateItem set up extra
 * containers and templates through the attribute store. Create starts from marker outputs, so
 * failure tests can prove the service reset them.
 */
#include "platform/text.h"
#include "tests/workspace_services/folder_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace workspace_server;

namespace {

using Texts = std::vector<std::string>;

class PbsTest : public test_support::FolderServicesFixture {
protected:
    // Fails the test unless the call succeeds, and returns the raw XML reply.
    std::string Info(Oid folder) {
        std::string reply;
        EXPECT_EQ(services->GetFolderInfoForPbs(workspace, folder, reply), S_OK) << LastError();
        return reply;
    }

    // The texts of the nodes an XPath query selects, as the client reads the reply.
    Texts Select(const std::string& reply, const char* query) {
        pugi::xml_document document;
        Load(reply, document);
        Texts texts;
        // The query texts are XPath, so "//Name" selects every Name element at any depth.
        for (const pugi::xpath_node& node : document.select_nodes(query)) {
            texts.push_back(node.node().text().get());
        }
        return texts;
    }

    // Writes PbsLevel in the default case and returns the same container, so it can wrap Make in
    // one expression.
    Oid Level(Oid container, const char* level) {
        Store().Attributes().Set(ValueKey{container, "PbsLevel", Store().Cases().Default().id},
                                 AttributeValue::Text(level), Author());
        return container;
    }

    // Files a new item inside the template container with the given level. The ConfigTemplateName
    // is always "Compact Breakdown", whichever container it is placed in.
    Oid TemplateItem(Oid templateContainer, const std::string& name, const char* level) {
        Oid item = Make("PbsV2TemplateItem", name, {templateContainer});
        CaseId design = Store().Cases().Default().id;
        Store().Attributes().Set(ValueKey{item, "Level", design}, AttributeValue::Text(level),
                                 Author());
        Store().Attributes().Set(ValueKey{item, "ConfigTemplateName", design},
                                 AttributeValue::Text("Compact Breakdown"), Author());
        return item;
    }

    // Holds the service's result code and both outputs, so tests can check the outputs even on
    // failure.
    struct Created {
        HRESULT hr;
        Oid oid;
        std::string className;
    };

    Created Create(Oid parent, Oid item, const std::string& label = {}) {
        // Marker values that the service must overwrite. A refused call is expected to leave oid 0
        // and an empty class name, not these markers.
        Created created{E_FAIL, -1, "untouched"};
        created.hr = services->CreatePbsContainer(workspace, parent, item, label, created.oid,
                                                  created.className);
        return created;
    }

    // Returns an empty string when no level is stored.
    std::string LevelOf(Oid container) {
        auto value =
            Store().Attributes().Get(ValueKey{container, "PbsLevel", Store().Cases().Default().id});
        return value ? value->data : std::string();
    }
};

// --- GetFolderInfoForPbs --------------------------------------------------------------------

TEST_F(PbsTest, EachFolderOffersTheTemplateItemsOfTheLevelBelowIt) {
    // A container with a level below Area, and one without any level, check the two cases where
    // nothing is offered.
    Oid unit = Level(Make("PbsV2Container", "Unit 110", {OidOf("Area 100")}), "Unit");
    Oid unlevelled = Make("PbsV2Container", "Unsorted", {OidOf("Gas Plant")});
    struct Case {
        const char* what;
        Oid folder;
        Texts names;
    };
    const Texts all = {"Site Template", "Plant Template", "Area Template", "Unit Template"};
    // Each row gives a folder and the exact names offered. Root as 0 and root by OID give the same
    // answer. Template containers and configurations offer every item, not one level.
    const Case cases[] = {
        {"the root as 0", 0, {"Site Template"}},
        {"the root by its OID", Root(), {"Site Template"}},
        {"a plain folder", OidOf("Pumps"), {"Site Template"}},
        {"a site", OidOf("Northfield Site"), {"Plant Template"}},
        {"a plant", OidOf("Gas Plant"), {"Area Template"}},
        {"an area", OidOf("Area 100"), {"Unit Template"}},
        {"a unit: the lowest level", unit, {}},
        {"a container without a level", unlevelled, {}},
        {"a template container: the template", OidOf("Standard Breakdown"), all},
        {"a template configuration: its templates", OidOf("Plant Breakdown Templates"), all},
        {"a document folder", OidOf("Documents"), {}},
        {"a retrievable folder", OidOf("Released Documents and Data"), {}},
    };
    for (const Case& c : cases) {
        // The row text names the failing row.
        EXPECT_EQ(Select(Info(c.folder), "//Name"), c.names) << c.what;
    }
}

// Standard Breakdown is a template container, so it lists all four items.
TEST_F(PbsTest, EveryItemCarriesItsFourFieldsInTheSameOrder) {
    std::string reply = Info(OidOf("Standard Breakdown"));
    pugi::xml_document document;
    Load(reply, document);
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "PbsFolderInfo");
    EXPECT_EQ(root.attribute("FolderOID").as_int(), OidOf("Standard Breakdown"));
    EXPECT_STREQ(root.attribute("FolderClass").value(), "PbsV2TemplateContainer");
    for (pugi::xml_node item : root.children()) {
        Texts fields;
        for (pugi::xml_node field : item.children()) {
            fields.push_back(field.name());
        }
        // Every item has these child elements in this order; the client reads them by position.
        EXPECT_EQ(fields, (Texts{"Name", "DisplayName", "ConfigTemplateName", "OID", "Level"}));
    }
    EXPECT_EQ(Select(reply, "//DisplayName"),
              (Texts{"New Site", "New Plant", "New Area", "New Unit"}));
    // All four items name the template container they came from.
    EXPECT_EQ(Select(reply, "//ConfigTemplateName"), Texts(4, "Standard Breakdown"));
    Texts oids;
    for (const char* name : {"Site Template", "Plant Template", "Area Template", "Unit Template"}) {
        oids.push_back(std::to_string(OidOf(name)));
    }
    EXPECT_EQ(Select(reply, "//OID"), oids);
    EXPECT_EQ(Select(reply, "//Level"), (Texts{"Site", "Plant", "Area", "Unit"}));
}

TEST_F(PbsTest, ItemsOfALevelComeFromEveryTemplateInOrder) {
    Oid config = Make("PbsV2TemplateConfig", "Compact Templates", {Root()});
    Oid compact = Make("PbsV2TemplateContainer", "Compact Breakdown", {config});
    TemplateItem(compact, "Process Area Template", "Area");
    TemplateItem(compact, "Utility Area Template", "Area");
    // The name contains quotes and markup characters. It must come back from the XML reply as
    // plain text.
    TemplateItem(compact, "Lone Site \"<&>\"", "Site");
    // Standard Breakdown's item comes first, then Compact Breakdown's items in creation order.
    EXPECT_EQ(Select(Info(OidOf("Gas Plant")), "//Name"),
              (Texts{"Area Template", "Process Area Template", "Utility Area Template"}));
    // Root 0 offers Site items from both templates, and ConfigTemplateName tells them apart.
    EXPECT_EQ(Select(Info(0), "//Name"), (Texts{"Site Template", "Lone Site \"<&>\""}));
    EXPECT_EQ(Select(Info(0), "//ConfigTemplateName"),
              (Texts{"Standard Breakdown", "Compact Breakdown"}));
}

// Covers non-folders, which are refused as invalid, and an id with no object, which is refused as
// not found.
TEST_F(PbsTest, TheInformationRefusesWhatIsNoFolder) {
    struct Case {
        const char* what;
        Oid oid;
        HRESULT expected;
    };
    const Case cases[] = {
        {"a file", OidOf("Line List.xlsx"), E_INVALIDARG},
        {"a template item", OidOf("Area Template"), E_INVALIDARG},
        {"a pump", OidOf("P-101A"), E_INVALIDARG},
        {"an unknown OID", 999999, DB_E_NOTFOUND},
    };
    for (const Case& c : cases) {
        // The reply starts with a marker, which proves a refusal writes nothing into it.
        std::string reply = "untouched";
        EXPECT_EQ(services->GetFolderInfoForPbs(workspace, c.oid, reply), c.expected) << c.what;
        // Every refusal also sets an error text.
        EXPECT_FALSE(LastError().empty()) << c.what;
        EXPECT_EQ(reply, "untouched") << c.what;
    }
}

// --- CreatePbsContainer ---------------------------------------------------------------------

TEST_F(PbsTest, ThreeTemplateItemsMakeThreeContainersInTemplateOrder) {
    // A new site from the root's template, its plant, the plant's area: each from the item
    // that the folder's information names, as the client's new-folder menu does.
    Oid parent = Root();
    // Starting at the root, each step takes the single offered item, creates the container, then
    // descends into it. The sequence is Site, then Plant, then Area.
    std::vector<Oid> made;
    for (const char* expected : {"Site", "Plant", "Area"}) {
        Texts oids = Select(Info(parent), "//OID");
        ASSERT_EQ(oids.size(), 1u) << expected;
        // The OID comes from the reply text, so the test also proves that the reply's OID is
        // accepted by creation.
        Created created = Create(parent, std::stoi(oids.front()));
        ASSERT_EQ(created.hr, S_OK) << LastError();
        EXPECT_EQ(created.className, "PbsV2Container");
        EXPECT_EQ(LevelOf(created.oid), expected);
        // Without a label, the name is the item's DisplayName, such as "New Site".
        EXPECT_EQ(Store().Objects().Get(created.oid).name, std::string("New ") + expected);
        EXPECT_EQ(MemberNames(parent).back(), std::string("New ") + expected)
            << "filed at the end of its parent";
        made.push_back(created.oid);
        parent = created.oid;
    }
    // The new Area offers the Unit item, so the created container really has level Area.
    EXPECT_EQ(Select(Info(made.back()), "//Name"), (Texts{"Unit Template"}));
}

// The client's command without a chosen item makes one container per item the folder's
// information lists: every item offered must be accepted, in the order listed.
TEST_F(PbsTest, EveryItemAFolderOffersIsMadeThereInTheOrderListed) {
    // Adding this template to the existing configuration gives Gas Plant three Area items to
    // offer.
    Oid compact =
        Make("PbsV2TemplateContainer", "Compact Breakdown", {OidOf("Plant Breakdown Templates")});
    TemplateItem(compact, "Process Area Template", "Area");
    TemplateItem(compact, "Utility Area Template", "Area");
    for (Oid folder : {Root(), OidOf("Pumps"), OidOf("Northfield Site"), OidOf("Gas Plant"),
                       OidOf("Area 100")}) {
        std::string reply = Info(folder);
        Texts oids = Select(reply, "//OID");
        Texts labels = Select(reply, "//DisplayName");
        // The member count is taken before creating, so only new members are compared afterwards.
        std::size_t members = MemberNames(folder).size();
        for (std::size_t i = 0; i < oids.size(); ++i) {
            // Passes the offered DisplayName as the label, as the client does.
            Created created = Create(folder, std::stoi(oids[i]), labels[i]);
            EXPECT_EQ(created.hr, S_OK) << folder << ": " << LastError();
        }
        Texts made = MemberNames(folder);
        made.erase(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(members));
        Texts expected;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // The first container keeps its label; item i gets " (i+1)" appended. For example, i =
            // 2 gives " (3)". This expectation is used only at Gas Plant, where the offered labels
            // clash.
            expected.push_back(i == 0 ? labels[i]
                                      : labels[i] + platform::Format(" (%d)", int(i) + 1));
        }
        EXPECT_EQ(made, folder == OidOf("Gas Plant") ? expected : labels) << folder;
    }
    // Creating containers does not change what the folder offers.
    EXPECT_EQ(Select(Info(OidOf("Gas Plant")), "//Name"),
              (Texts{"Area Template", "Process Area Template", "Utility Area Template"}));
}

TEST_F(PbsTest, ContainersOfOneLevelAreNamedUniquelyUnderTheirParent) {
    Oid plant = OidOf("Gas Plant");
    Oid area = OidOf("Area Template");
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // No label is given, so every container starts from "New Area", and the service makes the
        // name unique.
        Created created = Create(plant, area);
        ASSERT_EQ(created.hr, S_OK) << LastError();
        names.push_back(Store().Objects().Get(created.oid).name);
    }
    // Suffixes start at (2) and count up while the name is taken.
    EXPECT_EQ(names, (Texts{"New Area", "New Area (2)", "New Area (3)"}));
    // Gas Plant already holds Area 100, so an explicit label also gets a suffix.
    Created labelled = Create(plant, area, "Area 100");
    ASSERT_EQ(labelled.hr, S_OK) << LastError();
    EXPECT_EQ(Store().Objects().Get(labelled.oid).name, "Area 100 (2)");
    // Northfield Site has no member named Area 100, so the label is kept unchanged.
    Created elsewhere = Create(OidOf("Northfield Site"), OidOf("Plant Template"), "Area 100");
    ASSERT_EQ(elsewhere.hr, S_OK) << LastError();
    EXPECT_EQ(Store().Objects().Get(elsewhere.oid).name, "Area 100")
        << "names are unique under the parent only";
}

TEST_F(PbsTest, ALabelIsKeptVerbatimAndTheCreationIsInTheHistory) {
    // Contains quotes, markup characters and a two-byte UTF-8 letter, all of which must be stored
    // byte for byte.
    const std::string label = "Unit 120 \"<&>' \xC3\xA9";
    Created created = Create(OidOf("Area 100"), OidOf("Unit Template"), label);
    ASSERT_EQ(created.hr, S_OK) << LastError();
    EXPECT_EQ(Store().Objects().Get(created.oid).name, label);
    EXPECT_EQ(Store().Objects().Get(created.oid).owner, Author().user);
    Texts changed;
    // Creation writes exactly two history entries, both by the author: the name and the level.
    for (const HistoryEntry& entry : Store().History().ForObject(created.oid)) {
        changed.push_back(entry.attribute + "=" + entry.newValue);
        EXPECT_EQ(entry.user, Author().user);
    }
    // Sorted so the check does not depend on the order the entries are written in.
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (Texts{"DisplayName=" + label, "PbsLevel=Unit"}));
}

TEST_F(PbsTest, CreationRefusesWrongItemsAndParentsAndChangesNothing) {
    // A template item filed at the root belongs to no template container, so creation must refuse
    // it.
    Oid orphan = Make("PbsV2TemplateItem", "Loose Item", {Root()});
    struct Case {
        const char* what;
        Oid parent;
        Oid item;
        std::string label;
        HRESULT expected;
    };
    // Rows cover wrong items, levels that do not follow the parent's level, wrong parents, unknown
    // ids, a blank label and a control character. An empty label is valid elsewhere; only
    // whitespace or control characters are refused.
    const Case cases[] = {
        {"a pump as the item", 0, OidOf("P-101A"), "", E_INVALIDARG},
        {"a template container as the item", 0, OidOf("Standard Breakdown"), "", E_INVALIDARG},
        {"an unknown item", 0, 999999, "", DB_E_NOTFOUND},
        {"an item in no template", 0, orphan, "", E_INVALIDARG},
        {"a level that does not fit the root", 0, OidOf("Area Template"), "", E_INVALIDARG},
        {"a level that does not fit the site", OidOf("Northfield Site"), OidOf("Unit Template"), "",
         E_INVALIDARG},
        {"a pump as the parent", OidOf("P-101A"), OidOf("Site Template"), "", E_INVALIDARG},
        {"a document folder", OidOf("Documents"), OidOf("Site Template"), "", E_INVALIDARG},
        {"a template container as the parent", OidOf("Standard Breakdown"), OidOf("Site Template"),
         "", E_INVALIDARG},
        {"an unknown parent", 999999, OidOf("Site Template"), "", DB_E_NOTFOUND},
        {"a blank label", 0, OidOf("Site Template"), "   ", E_INVALIDARG},
        {"a label with a control character", 0, OidOf("Site Template"), "Site\x01", E_INVALIDARG},
    };
    // The object count proves that no refused call left a partial object behind.
    const std::int64_t objects = Store().Objects().Count();
    for (const Case& c : cases) {
        Created created = Create(c.parent, c.item, c.label);
        EXPECT_EQ(created.hr, c.expected) << c.what;
        EXPECT_FALSE(LastError().empty()) << c.what;
        // The -1 marker must be reset to 0, and the class name cleared.
        EXPECT_EQ(created.oid, 0) << c.what;
        EXPECT_EQ(created.className, "") << c.what;
    }
    EXPECT_EQ(Store().Objects().Count(), objects);
}

TEST_F(PbsTest, BothOperationsNeedAnOpenWorkspace) {
    Oid site = OidOf("Site Template");
    // Closes the workspace that the service calls go to; the rest of the fixture stays in place.
    ASSERT_EQ(embedded->Close(), S_OK);
    std::string reply;
    // Both calls fail with E_FAIL instead of a lookup error, and the error text mentions that the
    // workspace is not open.
    EXPECT_EQ(services->GetFolderInfoForPbs(workspace, 0, reply), E_FAIL);
    EXPECT_NE(LastError().find("not open"), std::string::npos);
    EXPECT_EQ(Create(0, site).hr, E_FAIL);
    EXPECT_NE(LastError().find("not open"), std::string::npos);
}

} // namespace
