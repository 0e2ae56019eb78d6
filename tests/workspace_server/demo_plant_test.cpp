/*
 * Checks the demo workspace DemoPlantSeeder builds: folder layout, object count, filing by area
 * and type, values in several cases and units, vectors and tables, pipe components in order, and
 * document status. It also checks cases including a restricted one, claim, lock, share and clone
 * flags, seeded history, and repeatable seeding. A WorkspaceCatalog in a temporary directory seeds
 * one workspace named Demo Plant once for the whole suite. Every test reads that single
 * WorkspaceStore through static helpers that look objects up by name. The last test seeds a second
 * workspace directly and compares whole-table digests.
 */
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/model/workspace_catalog.h"
#include "workspace_server/sample/demo_plant.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace workspace_server {
namespace {

using testing::kAuthor;

// One demo workspace for all the checks: seeding it takes a moment.
class DemoPlantTest : public ::testing::Test {
protected:
    // Runs once before the first test. The catalog seeds the empty directory with one Demo Plant
    // workspace, and the opened store is released from its owner into a static until
    // TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        dir = new test_support::TempDir;
        WorkspaceCatalog catalog(dir->Path(), kAuthor, DemoPlantSeeder(kAuthor));
        ASSERT_EQ(catalog.List(), (std::vector<std::string>{"Demo Plant"}));
        store = catalog.Open("Demo Plant").release();
    }
    static void TearDownTestSuite() {
        delete store;
        delete dir;
    }

    // Expects exactly one object with the name. If none matches, it records the failure and
    // returns 0 instead of indexing an empty list.
    static Oid Find(const std::string& name) {
        auto found = store->Objects().FindByName(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? 0 : found[0].oid;
    }

    static std::vector<std::string> MemberNames(Oid folder) {
        std::vector<std::string> names;
        for (const ObjectRecord& record : store->Folders().Members(folder)) {
            names.push_back(record.name);
        }
        return names;
    }

    static CaseId Case(const char* name) { return store->Cases().Get(name).id; }

    static test_support::TempDir* dir;
    static WorkspaceStore* store;
};

// Static members need a definition outside the class. They start null until SetUpTestSuite fills
// them.
test_support::TempDir* DemoPlantTest::dir = nullptr;
WorkspaceStore* DemoPlantTest::store = nullptr;

TEST_F(DemoPlantTest, HasTheTopFolders) {
    // Only the first top folder's position is fixed, and the others are checked for presence. The
    // type folder's members must match in full order.
    std::vector<std::string> top = MemberNames(store->RootFolder());
    for (const char* name : {"Equipment by Type", "Information by Status", "Area 100 Feed",
                             "Area 200 Reaction", "Area 300 Separation", "Documents", "Lines"}) {
        EXPECT_NE(std::find(top.begin(), top.end(), name), top.end()) << name;
    }
    EXPECT_EQ(top[0], "Equipment by Type");
    EXPECT_EQ(store->Objects().Get(Find("Documents")).className, "DocumentFolder");
    EXPECT_EQ(MemberNames(Find("Equipment by Type")),
              (std::vector<std::string>{"Pumps", "Vessels", "Heat Exchangers", "Compressors",
                                        "Motors", "Instruments"}));
}

TEST_F(DemoPlantTest, HasAFewHundredObjects) {
    std::int64_t count = store->Objects().Count();
    // A range from 200 to 1000 keeps the check from depending on the exact number of seeded
    // objects.
    EXPECT_GE(count, 200);
    EXPECT_LE(count, 1000);
}

TEST_F(DemoPlantTest, EquipmentIsFiledByAreaAndByType) {
    struct Expected {
        const char* tag;
        const char* className;
        const char* area;
        const char* typeFolder;
    };
    const Expected items[] = {
        {"P-101A", "CentrifugalPump", "Area 100 Feed", "Pumps"},
        {"V-201", "Vessel", "Area 200 Reaction", "Vessels"},
        {"E-301", "ShellAndTubeExchanger", "Area 300 Separation", "Heat Exchangers"},
        {"T-401", "Tank", "Area 300 Separation", "Vessels"},
        {"C-501", "Compressor", "Area 300 Separation", "Compressors"},
        {"FIC-101", "FlowController", "Area 100 Feed", "Instruments"},
        {"M-101A", "Motor", "Area 100 Feed", "Motors"},
    };
    // Each tag must name one object of the listed class that sits in both its area folder and its
    // type folder, so one object is filed in two folders at once.
    for (const Expected& item : items) {
        Oid oid = Find(item.tag);
        EXPECT_EQ(store->Objects().Get(oid).className, item.className) << item.tag;
        EXPECT_TRUE(store->Folders().Contains(Find(item.area), oid)) << item.tag;
        EXPECT_TRUE(store->Folders().Contains(Find(item.typeFolder), oid)) << item.tag;
    }
}

TEST_F(DemoPlantTest, EquipmentHasValuesInSeveralCasesAndUnits) {
    Oid pump = Find("P-101A");
    AttributeStore& values = store->Attributes();
    // A value carries more than its data: a unit, a prefix such as approx, a postfix such as max,
    // substitution text in place of a value, and a target oid for references.
    EXPECT_EQ(values.Get({pump, "DesignPressure", Case("Design")})->unit, "kPag");
    EXPECT_EQ(values.Get({pump, "DesignTemperature", Case("Design")})->unit, "degC");
    EXPECT_EQ(values.Get({pump, "Material", Case("Design")})->data, "CS");
    EXPECT_EQ(values.Get({pump, "Insulated", Case("Design")})->data, "False");
    EXPECT_EQ(values.Get({pump, "PurchaseDate", Case("Design")})->data, "2023-08-21");
    EXPECT_EQ(values.Get({pump, "FlowRate", Case("Operating")})->prefix, "approx");
    EXPECT_EQ(values.Get({pump, "FlowRate", Case("Design")})->postfix, "max");
    EXPECT_TRUE(values.Get({pump, "FlowRate", Case("Start-up")}));
    // DrivenBy holds a reference whose target object is the motor M-101A.
    Oid motor = values.Get({pump, "DrivenBy", Case("Design")})->reference;
    EXPECT_EQ(store->Objects().Get(motor).name, "M-101A");
    EXPECT_EQ(values.Get({Find("P-201A"), "Power", Case("Design")})->substitution, "By vendor");
    EXPECT_EQ(values.Get({Find("E-202"), "Duty", Case("Design")})->substitution, "TBD");

    // A tank has no start-up values: an object has values in some cases only.
    std::vector<CaseId> tankCases = store->Cases().CasesWithValues(Find("T-101"));
    // The cases holding values come back in the order Design, then Operating.
    EXPECT_EQ(tankCases, (std::vector<CaseId>{Case("Design"), Case("Operating")}));
}

TEST_F(DemoPlantTest, VectorsTablesAndDeprecatedAndSystemValuesAreThere) {
    Oid drum = Find("V-101");
    // GetVector returns one entry per element, here four nozzle sizes.
    EXPECT_EQ(store->Attributes().GetVector(drum, "NozzleSizes", Case("Design")).size(), 4u);
    // The NozzleSchedule value references a table object whose contents are read per case. Row 0,
    // column 0 holds the first nozzle's tag, N1.
    Oid table = store->Attributes().Get({drum, "NozzleSchedule", Case("Design")})->reference;
    TableContents nozzles = store->Tables().Read(table, Case("Design"));
    EXPECT_EQ(nozzles.columns.size(), 4u);
    EXPECT_GE(nozzles.rows.size(), 4u);
    EXPECT_EQ(nozzles.rows[0][0].data, "N1");
    EXPECT_EQ(store->Attributes()
                  .GetVector(Find("COL-301"), "TrayTemperatures", Case("Operating"))
                  .size(),
              6u);
    EXPECT_TRUE(store->Attributes().Get({Find("P-101A"), "ExternalId", Case("Design")}));
    // The deprecated count is taken straight from attribute_values joined to
    // attribute_definitions. value_or(0) turns an empty result into a failure of the check below.
    std::int64_t deprecated =
        store->GetDatabase()
            .QueryInt64("SELECT COUNT(*) FROM attribute_values v JOIN attribute_definitions d "
                        "ON d.id = v.attribute_id WHERE d.is_deprecated = 1")
            .value_or(0);
    EXPECT_GT(deprecated, 0);
}

TEST_F(DemoPlantTest, PipesHoldTheirComponentsInOrder) {
    Oid lines = Find("Lines");
    std::vector<ObjectRecord> pipes = store->Folders().Members(lines);
    ASSERT_GE(pipes.size(), 10u);
    // Members of Lines come in folder order, and a pipe is itself a folder whose members are its
    // components.
    EXPECT_EQ(pipes[0].name, "100-P-001-150-A1");
    std::vector<ObjectRecord> parts = store->Folders().Members(pipes[0].oid);
    ASSERT_EQ(parts.size(), 6u);
    std::vector<std::string> classes;
    for (const ObjectRecord& part : parts) {
        classes.push_back(part.className);
        for (const char* attribute : {"NominalBore", "MaterialCode", "FluidCode"}) {
            EXPECT_TRUE(store->Attributes().Get({part.oid, attribute, Case("Design")}))
                << part.name << " " << attribute;
        }
    }
    EXPECT_EQ(classes, (std::vector<std::string>{"Flange", "GateValve", "PipeSpool", "Reducer",
                                                 "PipeSpool", "Flange"}));
    // ValuesOfMembers pairs each member with its value in member order, so front and back are the
    // first and last components.
    auto bores = store->Attributes().ValuesOfMembers(pipes[0].oid, "NominalBore", Case("Design"));
    ASSERT_EQ(bores.size(), 6u);
    EXPECT_EQ(bores.front().second.data, "150");
    EXPECT_EQ(bores.back().second.data, "100"); // past the reducer
    // The pipe's ShownOn vector holds two entries.
    EXPECT_EQ(store->Attributes().GetVector(pipes[0].oid, "ShownOn", Case("Design")).size(), 2u);
}

TEST_F(DemoPlantTest, DocumentsAreInEveryReviewState) {
    std::set<std::string> states;
    int datasheets = 0, diagrams = 0;
    // The Document filter takes in subclasses, so datasheets and diagrams both appear. They are
    // counted through IsDerived, whose bool adds 0 or 1.
    for (const ObjectRecord& document : store->Folders().Members(Find("Documents"), "Document")) {
        auto status = store->Attributes().Get({document.oid, "Status", Case("Design")});
        ASSERT_TRUE(status) << document.name;
        states.insert(status->data);
        datasheets += store->Classes().IsDerived(document.className, "Datasheet");
        diagrams += store->Classes().IsDerived(document.className, "Diagram");
    }
    EXPECT_EQ(states, (std::set<std::string>{"Current", "Submitted", "Checked", "Issued"}));
    EXPECT_GE(datasheets, 10);
    EXPECT_GE(diagrams, 5);
    // The first member of the Issued Documents folder must carry the Issued status.
    Oid issued = store->Folders().Members(Find("Issued Documents"))[0].oid;
    EXPECT_EQ(store->Attributes().Get({issued, "Status", Case("Design")})->data, "Issued");
}

TEST_F(DemoPlantTest, CasesIncludeARestrictedOne) {
    std::vector<std::string> names;
    for (const CaseInfo& info : store->Cases().List()) {
        names.push_back(info.name);
    }
    // The demo cases are expected in this order, with the restricted Upset last.
    EXPECT_EQ(names, (std::vector<std::string>{"Design", "Operating", "Start-up", "Upset"}));
    CaseId upset = Case("Upset");
    EXPECT_TRUE(store->Cases().Get(upset).isRestricted);
    EXPECT_TRUE(store->Cases().AppliesTo(upset, Find("V-201")));
    EXPECT_FALSE(store->Cases().AppliesTo(upset, Find("P-101A")));
    // V-201 is governed by Upset and P-101A by its own choice, Operating, while T-101 falls back
    // to the default, Design.
    EXPECT_EQ(store->Cases().GoverningCase(Find("V-201")).name, "Upset");
    EXPECT_EQ(store->Cases().GoverningCase(Find("P-101A")).name, "Operating");
    EXPECT_EQ(store->Cases().GoverningCase(Find("T-101")).name, "Design");
}

TEST_F(DemoPlantTest, SomeObjectsAreClaimedSharedLockedOrCloned) {
    ObjectRecord reactor = store->Objects().Get(Find("V-201"));
    // The flags are split between kDemoColleague and kAuthor.user, so both another user's holds
    // and the author's own appear.
    EXPECT_EQ(reactor.claimedBy, kDemoColleague);
    EXPECT_EQ(store->Objects().Get(Find("P-301A")).claimedBy, kAuthor.user);
    EXPECT_EQ(store->Objects().Get(Find("E-301")).lockedBy, kDemoColleague);
    EXPECT_TRUE(store->Objects().Get(Find("T-401")).isShared);
    EXPECT_FALSE(store->Objects().Get(Find("P-101A")).isShared);
    EXPECT_EQ(store->Objects().Get(Find("V-302")).owner, kDemoColleague);
    EXPECT_EQ(store->Objects().Get(Find("P-102C")).cloneOf, Find("P-102A"));
    EXPECT_FALSE(store->Objects().Get(Find("FIC-301")).inScope);
    EXPECT_FALSE(MemberNames(Find("Claimed Items")).empty());
    EXPECT_FALSE(MemberNames(Find("Shared Items")).empty());
}

TEST_F(DemoPlantTest, HistoryRecordsTheSeed) {
    // The seed writes this value once, so one history entry exists. It belongs to the author and
    // holds the value text as entered, unit included.
    auto history =
        store->History().ForAttribute({Find("P-101A"), "DesignPressure", Case("Design")});
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].user, kAuthor.user);
    EXPECT_EQ(history[0].newValue, "2400 kPa g");
    // Only the first ten characters of changedAt, the date part, are compared, so the seeded time
    // is fixed rather than taken from the clock.
    EXPECT_EQ(history[0].changedAt.substr(0, 10), "2024-03-04");
}

TEST_F(DemoPlantTest, TheSeedIsTheSameEveryTime) {
    test_support::TempDir other;
    // The second workspace is created and seeded directly, without the catalog, in its own
    // temporary directory.
    auto second = WorkspaceStore::Create(other / "again.vxws", "Demo Plant", kAuthor);
    SeedDemoPlant(*second, kAuthor);
    // Every value, membership and history entry, apart from the root folder's own time.
    const char* digests[] = {
        "SELECT group_concat(oid || '|' || class_id || '|' || name || '|' || owner || '|' || "
        "COALESCE(claimed_by, '') || '|' || is_shared || '|' || in_scope || '|' || "
        "COALESCE(clone_of, 0) || '|' || created_at, ';') FROM (SELECT * FROM objects WHERE oid "
        "> 1 ORDER BY oid)",
        "SELECT group_concat(folder_oid || '|' || member_oid || '|' || position, ';') FROM "
        "(SELECT * FROM folder_members ORDER BY folder_oid, position)",
        "SELECT group_concat(oid || '|' || attribute_id || '|' || case_id || '|' || "
        "element_index || '|' || hex(data) || '|' || COALESCE(unit, '') || '|' || prefix || '|' "
        "|| postfix || '|' || substitution || '|' || COALESCE(ref_oid, 0), ';') FROM (SELECT * "
        "FROM attribute_values ORDER BY oid, attribute_id, case_id, element_index)",
        "SELECT group_concat(oid || '|' || attribute_id || '|' || changed_at || '|' || new_value, "
        "';') FROM (SELECT * FROM history WHERE oid > 1 ORDER BY id)",
    };
    // Each query orders its rows before group_concat joins them, so equal texts from both
    // databases mean equal rows. hex(data) keeps value bytes comparable as text.
    for (const char* sql : digests) {
        EXPECT_EQ(store->GetDatabase().QueryText(sql), second->GetDatabase().QueryText(sql));
    }
}

} // namespace
} // namespace workspace_server
