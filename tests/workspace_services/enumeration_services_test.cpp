/*
 * Tests the embedded enumeration services over the demo workspace: listing open enumerations,
 * adding options, reporting where an option is used, and removing or replacing an extension option
 * in every stored value. The fixture adds "GLY" through the service itself and writes six tube
 * side values straight into the store. Its helpers read values, options and the history row count
 * back from the store, so each test can check the service's answer against what was actually
 * persisted. Refusals are checked the same way each time: the returned code, a phrase in
 * LastError, and unchanged options, values and history.
 */
#include "platform/xml.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/model/enumeration_store.h"
#include "workspace_server/services/attributes/enumeration_values.h"
#include "workspace_server/services/reference_data/embedded_enumeration_services.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

using namespace workspace_server;

namespace {

using Texts = std::vector<std::string>;

// The demo workspace with an extension option "GLY" of "FluidCode" that the tube sides of
// three exchangers hold in the cases "Design" and "Operating": six values. None of the three
// is claimed by another user (the user holds E-301).
class EnumerationServicesTest : public test_support::DemoWorkspaceFixture {
protected:
    void SetUp() override {
        DemoWorkspaceFixture::SetUp();
        // The case ids are looked up by name once, so that every ValueKey and history filter below
        // uses the same two cases.
        design = Store().Cases().Get("Design").id;
        operating = Store().Cases().Get("Operating").id;
        std::string reply;
        // The option is added through the service itself, so every test starts with "GLY" as the
        // last, extension option of FluidCode.
        ASSERT_EQ(services.CreateNewEnumerationOption(workspace, "FluidCode", "GLY", reply), S_OK)
            << LastError();
        for (const char* tag : {"E-101", "E-301", "E-302"}) {
            exchangers.push_back(OidOf(tag));
            for (CaseId caseId : {design, operating}) {
                Store().Attributes().Set(ValueKey{exchangers.back(), "TubeSideFluid", caseId},
                                         AttributeValue::Text("GLY"), Author());
            }
        }
    }

    // The tube side values of the three exchangers in both cases ("" where none is set).
    Texts TubeSides() {
        Texts values;
        // The order is fixed: E-101, E-301, E-302, each with Design and then Operating. Comparing
        // against Texts(6, x) therefore covers all six values at once.
        for (Oid oid : exchangers) {
            for (CaseId caseId : {design, operating}) {
                auto value = Store().Attributes().Get(ValueKey{oid, "TubeSideFluid", caseId});
                // An unset value reads as "", which lets the removal tests tell a cleared value
                // from a value that was kept.
                values.push_back(value ? value->data : "");
            }
        }
        return values;
    }

    Texts Options(const char* enumeration) {
        // Expects the enumeration to exist, because the optional is dereferenced without a check.
        return Store().Enumerations().Find(enumeration)->options;
    }

    std::size_t HistoryRows() {
        // Counts every row in the history table. Tests compare counts taken before and after a
        // change to prove that exactly six rows, or none, were written.
        return static_cast<std::size_t>(
            *Store().GetDatabase().QueryInt64("SELECT count(*) FROM history"));
    }

    // The options of an enumeration element: (option, IsExtension).
    static std::vector<std::pair<std::string, std::string>> OptionsOf(pugi::xml_node enumeration) {
        std::vector<std::pair<std::string, std::string>> options;
        for (pugi::xml_node option : enumeration.children("Option")) {
            // For example, the appended option yields ("GLY", "True") and a built-in option yields
            // ("P", "False").
            options.emplace_back(option.attribute("Option").value(),
                                 option.attribute("IsExtension").value());
        }
        return options;
    }

    HRESULT RemoveReplace(const char* option, const char* replacement) {
        std::string reply;
        // An empty replacement means removal; any other text means replacement. The reply is
        // discarded because callers check only the code and the store.
        return services.RemoveReplaceEnumerationOption(workspace, "FluidCode", option, replacement,
                                                       reply);
    }

    EmbeddedEnumerationServices services;
    CaseId design = 0;
    CaseId operating = 0;
    std::vector<Oid> exchangers;
};

TEST_F(EnumerationServicesTest, OpenEnumerationsListOptionsWithTheirExtensionFlag) {
    std::string reply;
    ASSERT_EQ(services.GetOpenEnumerations(workspace, "", reply), S_OK) << LastError();
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document));
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "OpenEnumerations");
    // The fixture leaves the right to modify granted, so the listing reports it as "True".
    EXPECT_STREQ(root.attribute("ModifyEnumerations").value(), "True");
    Texts names;
    for (pugi::xml_node enumeration : root.children()) {
        EXPECT_STREQ(enumeration.name(), "Enumeration");
        names.push_back(enumeration.attribute("Name").value());
    }
    // Closed enumerations are not listed; the component lists belong to their own dialog.
    EXPECT_EQ(names, (Texts{"FluidCode", "IssueReason", "PipingClass"}));
    auto options = OptionsOf(root.find_child_by_attribute("Enumeration", "Name", "FluidCode"));
    // At least eight options: the seven seeded FluidCode options plus the "GLY" added in SetUp.
    ASSERT_GE(options.size(), 8u);
    EXPECT_EQ(options.front(), std::make_pair(std::string("P"), std::string("False")));
    // "FG" at index 5 is already an extension in the seeded data, while the first option, "P", is
    // built in.
    EXPECT_EQ(options[5], std::make_pair(std::string("FG"), std::string("True")));
    EXPECT_EQ(options.back(), std::make_pair(std::string("GLY"), std::string("True")));
}

TEST_F(EnumerationServicesTest, AValueTypedAsANewValueIsAnExtensionTheDialogSees) {
    EnumerationValues values(Store().Enumerations());
    const AttributeDefinition* definition =
        Store().Classes().FindAttribute(Store().Classes().Get("Pipe").id, "FluidCode");
    // Resolving a text that no option matches, on an open enumeration's attribute, keeps the text
    // and adds it as an extension, so the dialog's listing then shows it flagged.
    AttributeValue typed = values.Resolve(*definition, AttributeValue::Text("Amine"));
    EXPECT_EQ(typed.data, "Amine");
    std::string reply;
    ASSERT_EQ(services.GetOpenEnumerations(workspace, "", reply), S_OK);
    EXPECT_NE(reply.find("<Option Option=\"Amine\" IsExtension=\"True\""), std::string::npos)
        << reply;
}

TEST_F(EnumerationServicesTest, AddingAnswersTheEnumerationWithTheNewExtension) {
    std::string reply;
    ASSERT_EQ(services.CreateNewEnumerationOption(workspace, "PipingClass", "D1", reply), S_OK)
        << LastError();
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document));
    // The reply to an addition is the single Enumeration element, not the whole OpenEnumerations
    // list.
    EXPECT_STREQ(document.document_element().name(), "Enumeration");
    EXPECT_STREQ(document.document_element().attribute("Name").value(), "PipingClass");
    auto options = OptionsOf(document.document_element());
    EXPECT_EQ(options.back(), std::make_pair(std::string("D1"), std::string("True")));
    EXPECT_EQ(Options("PipingClass").back(), "D1");
}

TEST_F(EnumerationServicesTest, BadAdditionsAreRefusedAndChangeNothing) {
    struct Case {
        const char* enumeration;
        const char* option;
        HRESULT code;
        const char* message;
    };
    // The rows cover an exact duplicate, a duplicate differing only in letter case (the message
    // names the stored spelling 'GLY'), an empty name, the editor's placeholder, a closed
    // enumeration, and an unknown enumeration.
    const Case cases[] = {
        {"FluidCode", "P", E_INVALIDARG, "The option 'P' already exists"},
        {"FluidCode", "gly", E_INVALIDARG, "The option 'GLY' already exists"},
        {"FluidCode", "", E_INVALIDARG, "An option needs a name"},
        {"FluidCode", "<Enter new value>", E_INVALIDARG, "cannot be an option"},
        {"Material", "Titanium", E_ACCESSDENIED, "is closed"},
        {"NoSuchList", "X", DB_E_NOTFOUND, "There is no enumeration named 'NoSuchList'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enumeration) + " / " + c.option);
        std::optional<Enumeration> before = Store().Enumerations().Find(c.enumeration);
        // The reply starts as "stale" so that the check below proves a refusal empties it rather
        // than leaving it untouched.
        std::string reply = "stale";
        EXPECT_EQ(services.CreateNewEnumerationOption(workspace, c.enumeration, c.option, reply),
                  c.code);
        EXPECT_NE(LastError().find(c.message), std::string::npos);
        EXPECT_EQ(reply, "");
        std::optional<Enumeration> after = Store().Enumerations().Find(c.enumeration);
        // Comparing presence first covers the unknown enumeration, for which both lookups are
        // empty and there are no options to compare.
        EXPECT_EQ(before.has_value(), after.has_value());
        if (before && after) {
            EXPECT_EQ(before->options, after->options);
        }
    }
}

TEST_F(EnumerationServicesTest, ABuiltInOptionCanBeInspectedButNotRemovedOrReplaced) {
    std::string usage;
    ASSERT_EQ(services.EnumerationUsage(workspace, "FluidCode", "P", usage), S_OK);
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(usage, document));
    EXPECT_STREQ(document.document_element().name(), "EnumerationUsage");
    // The built-in "P" has at least one use in the demo data, so the usage listing is not empty.
    EXPECT_FALSE(document.document_element().first_child().empty());

    // The replacements are a removal, an existing option and new text; each is refused in the same
    // way.
    for (const char* replacement : {"", "W", "Process"}) {
        SCOPED_TRACE(replacement);
        EXPECT_EQ(RemoveReplace("P", replacement), E_ACCESSDENIED);
        EXPECT_NE(LastError().find("The option 'P' is built into the enumeration"),
                  std::string::npos);
    }
    EXPECT_EQ(Options("FluidCode").front(), "P");
    std::string after;
    ASSERT_EQ(services.EnumerationUsage(workspace, "FluidCode", "P", after), S_OK);
    // An identical usage listing afterwards shows that no value holding "P" was touched.
    EXPECT_EQ(after, usage);
}

TEST_F(EnumerationServicesTest, UsageNamesEachObjectAttributeAndCase) {
    std::string reply;
    ASSERT_EQ(services.EnumerationUsage(workspace, "FluidCode", "GLY", reply), S_OK);
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document));
    Texts usedBy;
    for (pugi::xml_node use : document.document_element().children()) {
        usedBy.push_back(use.attribute("UsedBy").value());
    }
    // Entries follow exchanger order and then case. Each names the tag, the class's display name,
    // the attribute's display name and the case.
    EXPECT_EQ(usedBy, (Texts{"E-101 (Shell and Tube Exchanger): Tube Side Fluid in case Design",
                             "E-101 (Shell and Tube Exchanger): Tube Side Fluid in case Operating",
                             "E-301 (Shell and Tube Exchanger): Tube Side Fluid in case Design",
                             "E-301 (Shell and Tube Exchanger): Tube Side Fluid in case Operating",
                             "E-302 (Air Cooler): Tube Side Fluid in case Design",
                             "E-302 (Air Cooler): Tube Side Fluid in case Operating"}));
    ASSERT_EQ(services.EnumerationUsage(workspace, "FluidCode", "Unused", reply), S_OK);
    // An option that nothing holds gives an empty root element rather than an error.
    EXPECT_EQ(reply, "<EnumerationUsage/>");
}

TEST_F(EnumerationServicesTest, ReplacingRewritesEveryValueWithItsHistory) {
    std::string reply;
    ASSERT_EQ(services.RemoveReplaceEnumerationOption(workspace, "FluidCode", "GLY", "TEG", reply),
              S_OK)
        << LastError();
    EXPECT_EQ(TubeSides(), Texts(6, "TEG"));
    for (Oid oid : exchangers) {
        for (CaseId caseId : {design, operating}) {
            auto latest = Store().History().Latest(HistoryFilter(oid, "TubeSideFluid", caseId));
            ASSERT_TRUE(latest);
            EXPECT_EQ(latest->newValue, "TEG");
            // Each rewritten value gets its own history row, attributed to the fixture's author.
            EXPECT_EQ(latest->user, Author().user);
        }
    }
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document));
    auto options = OptionsOf(document.document_element());
    // The reply is the enumeration after the change, with the new text appended as an extension.
    EXPECT_EQ(options.back(), std::make_pair(std::string("TEG"), std::string("True")));
    Texts names = Options("FluidCode");
    EXPECT_EQ(std::count(names.begin(), names.end(), "GLY"), 0);
}

TEST_F(EnumerationServicesTest, ReplacingWithAnExistingOptionKeepsItOnce) {
    // The lower-case "w" matches the existing option "W" without regard to case, so values take
    // the option's spelling.
    ASSERT_EQ(RemoveReplace("GLY", "w"), S_OK) << LastError();
    EXPECT_EQ(TubeSides(), Texts(6, "W"));
    Texts names = Options("FluidCode");
    // The matched option is reused: "W" is not added a second time.
    EXPECT_EQ(std::count(names.begin(), names.end(), "W"), 1);
}

TEST_F(EnumerationServicesTest, RemovingClearsEveryValueWithItsHistory) {
    std::size_t before = HistoryRows();
    ASSERT_EQ(RemoveReplace("GLY", ""), S_OK) << LastError();
    EXPECT_EQ(TubeSides(), Texts(6, ""));
    // One history row per cleared value: three exchangers times two cases gives six.
    EXPECT_EQ(HistoryRows(), before + 6);
    auto latest = Store().History().Latest(HistoryFilter(exchangers[1], "TubeSideFluid", design));
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->newValue, "");
}

TEST_F(EnumerationServicesTest, RemovingAnOptionOfAVectorClearsTheElementInPlace) {
    Oid column = OidOf("COL-301");
    // The column holds a three-element vector of fluids in the Design case.
    ASSERT_EQ(Store().Attributes().GetVector(column, "SideDrawFluids", design).size(), 3u);
    ASSERT_EQ(RemoveReplace("FG", ""), S_OK) << LastError();
    for (CaseId caseId : {design, operating}) {
        std::vector<AttributeValue> elements =
            Store().Attributes().GetVector(column, "SideDrawFluids", caseId);
        ASSERT_EQ(elements.size(), 3u);
        EXPECT_EQ(elements[0].data, "HC");
        // Only the element that held "FG" becomes an empty value. The vector keeps its length of
        // three and its neighbours stay in place.
        EXPECT_EQ(elements[1], AttributeValue{});
        EXPECT_EQ(elements[2].data, "W");
        // The trailing 1 in the filter addresses the cleared element, the second of the three.
        auto latest = Store().History().Latest(HistoryFilter(column, "SideDrawFluids", caseId, 1));
        ASSERT_TRUE(latest);
        EXPECT_EQ(latest->newValue, "");
    }
}

TEST_F(EnumerationServicesTest, AnObjectClaimedByAnotherUserBlocksTheChangeAndIsNamed) {
    // The first exchanger is claimed by a user other than the author, while E-301 stays with the
    // author, as the fixture comment says.
    Store().Objects().Claim(exchangers[0], "j.okafor");
    std::size_t before = HistoryRows();
    for (const char* replacement : {"", "TEG"}) {
        SCOPED_TRACE(replacement);
        EXPECT_EQ(RemoveReplace("GLY", replacement), E_ACCESSDENIED);
        std::string error = LastError();
        EXPECT_NE(error.find("E-101 (claimed by j.okafor)"), std::string::npos) << error;
        // Only objects claimed by someone else are named. E-301, held by the user making the
        // change, does not block it.
        EXPECT_EQ(error.find("E-301"), std::string::npos) << error;
        EXPECT_EQ(TubeSides(), Texts(6, "GLY"));
        EXPECT_EQ(Options("FluidCode").back(), "GLY");
        // Neither a removal nor a replacement writes a value, an option or a history row when any
        // holder is blocked.
        EXPECT_EQ(HistoryRows(), before);
    }
}

TEST_F(EnumerationServicesTest, AFailureHalfwayLeavesEverythingUnchanged) {
    // The last exchanger's values are written after the others': failing there proves the
    // first four changes are undone too.
    std::string oid = std::to_string(exchangers.back());
    // The triggers abort updates, used when replacing, and deletes, used when clearing, only on
    // the last exchanger's rows, with a message the test can find in LastError.
    Store().GetDatabase().ExecuteScript(
        "CREATE TRIGGER fail_update BEFORE UPDATE ON attribute_values WHEN NEW.oid = " + oid +
        " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"
        "CREATE TRIGGER fail_delete BEFORE DELETE ON attribute_values WHEN OLD.oid = " +
        oid + " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;");
    std::size_t before = HistoryRows();
    // Both a removal and a replacement fail on the last exchanger's rows.
    for (const char* replacement : {"", "TEG"}) {
        SCOPED_TRACE(replacement);
        std::string reply = "stale";
        EXPECT_NE(services.RemoveReplaceEnumerationOption(workspace, "FluidCode", "GLY",
                                                          replacement, reply),
                  S_OK);
        EXPECT_NE(LastError().find("disk I/O error"), std::string::npos);
        EXPECT_EQ(reply, "");
        EXPECT_EQ(TubeSides(), Texts(6, "GLY"));
        EXPECT_EQ(Options("FluidCode").back(), "GLY");
        // An unchanged history count shows that the history rows already written for the first
        // four values were undone as well.
        EXPECT_EQ(HistoryRows(), before);
    }
}

TEST_F(EnumerationServicesTest, WithoutTheRightEveryChangeIsRefused) {
    struct Right {
        const char* property;
        const char* value;
        const char* granting;
    };
    // The right is withheld in three ways: ModifyEnumerations as "False" or "0", or
    // ManagementRestricted as "True". Each row also gives the value that grants the right back.
    for (const Right& right :
         {Right{"ModifyEnumerations", "False", "True"}, Right{"ModifyEnumerations", "0", "True"},
          Right{"ManagementRestricted", "True", "False"}}) {
        SCOPED_TRACE(std::string(right.property) + "=" + right.value);
        Store().SetProperty(right.property, right.value);
        std::string reply;
        ASSERT_EQ(services.GetOpenEnumerations(workspace, "", reply), S_OK);
        // The listing still answers, but it reports the right as withheld so that the dialog can
        // disable editing.
        EXPECT_NE(reply.find("ModifyEnumerations=\"False\""), std::string::npos) << reply;
        EXPECT_EQ(services.CreateNewEnumerationOption(workspace, "FluidCode", "X", reply),
                  E_ACCESSDENIED);
        EXPECT_NE(LastError().find("no right to modify the enumerations"), std::string::npos);
        EXPECT_EQ(RemoveReplace("GLY", ""), E_ACCESSDENIED);
        EXPECT_EQ(RemoveReplace("GLY", "TEG"), E_ACCESSDENIED);
        EXPECT_EQ(TubeSides(), Texts(6, "GLY"));
        EXPECT_EQ(Options("FluidCode").back(), "GLY");
        // Reading stays open to everyone.
        EXPECT_EQ(services.EnumerationUsage(workspace, "FluidCode", "GLY", reply), S_OK);
        // Restoring the granting value means each row tests only its own property. The final
        // replacement proves the right is back.
        Store().SetProperty(right.property, right.granting);
    }
    EXPECT_EQ(RemoveReplace("GLY", "TEG"), S_OK) << LastError();
}

TEST_F(EnumerationServicesTest, BadRemovalsAreRefused) {
    struct Case {
        const char* enumeration;
        const char* option;
        const char* replacement;
        HRESULT code;
        const char* message;
    };
    // The rows cover an unknown option, replacement by the same option in other letter case, a
    // placeholder as the replacement, a closed enumeration and an unknown enumeration.
    const Case cases[] = {
        {"FluidCode", "Unknown", "", DB_E_NOTFOUND, "has no option 'Unknown'"},
        {"FluidCode", "GLY", "gly", E_INVALIDARG, "cannot be replaced by itself"},
        {"FluidCode", "GLY", "<Clear>", E_INVALIDARG, "cannot be an option"},
        {"Material", "CS", "", E_ACCESSDENIED, "is closed"},
        {"Nothing", "GLY", "", DB_E_NOTFOUND, "There is no enumeration named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " -> " + c.replacement);
        std::string reply;
        EXPECT_EQ(services.RemoveReplaceEnumerationOption(workspace, c.enumeration, c.option,
                                                          c.replacement, reply),
                  c.code);
        EXPECT_NE(LastError().find(c.message), std::string::npos);
        // None of the refusals reaches the stored values.
        EXPECT_EQ(TubeSides(), Texts(6, "GLY"));
    }
}

} // namespace
