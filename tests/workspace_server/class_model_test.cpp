/*
 * Tests the class model. It covers derivation queries across the built-in hierarchy,
 * case-insensitive lookup of classes, attributes and views, and inheritance of attribute
 * definitions and views from ancestors. It also covers the checks run when classes, attributes and
 * views are defined. Most tests use the store's ClassModel. One test opens a second SqliteDatabase
 * and ClassModel on the same file to show that definitions written there reach the first model
 * after its cache is filled. The last test compares the stored class_ancestors table with the
 * in-memory derivation for every pair of classes.
 */
#include "tests/workspace_server/workspace_fixture.h"
#include "workspace_server/model/class_model.h"
#include "workspace_server/storage/sqlite_database.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using testing::CodeOf;
using ClassModelTest = testing::WorkspaceFixture;

// One row of the derivation table: whether child is expected to derive from ancestor.
struct Derivation {
    const char* child;
    const char* ancestor;
    bool derived;
};

TEST_F(ClassModelTest, AnswersDerivationQuestions) {
    // Rows cover a class deriving from itself, reversed pairs that must be false, unrelated
    // branches, and unknown names, which answer false rather than failing.
    const Derivation cases[] = {
        {"CentrifugalPump", "Pump", true},
        {"CentrifugalPump", "ProcessPlantEquipment", true},
        {"CentrifugalPump", "ReleasableItem", true},
        {"CentrifugalPump", "FolderItem", true},
        {"CentrifugalPump", "CentrifugalPump", true},
        {"Pump", "CentrifugalPump", false},
        {"CentrifugalPump", "Vessel", false},
        {"Tank", "Vessel", true},
        {"Column", "Vessel", true},
        {"AirCooler", "HeatExchanger", true},
        {"FlowController", "Instrument", true},
        {"Folder", "FolderBase", true},
        {"DocumentFolder", "FolderBase", true},
        {"RetrievableFolder", "FolderBase", true},
        {"PbsV2TemplateContainer", "FolderBase", true},
        {"PbsV2Container", "FolderBase", true},
        {"Datasheet", "Document", true},
        {"PFD", "Diagram", true},
        {"PPID", "Document", true},
        {"PPID", "FolderBase", false},
        {"Datasheet", "Diagram", false},
        {"GateValve", "PipeComponent", true},
        {"Pipe", "ReleasableItem", true},
        {"NozzleSchedule", "Table", true},
        {"Folder", "FolderItem", false},
        // Class names compare without regard to letter case.
        {"DATASHEET", "document", true},
        {"centrifugalpump", "PUMP", true},
        {"NoSuchClass", "Object", false},
        {"Pump", "NoSuchClass", false},
    };
    ClassModel& classes = store->Classes();
    // Each failing row names its pair in the message, so one run reports every wrong answer.
    for (const Derivation& c : cases) {
        EXPECT_EQ(classes.IsDerived(c.child, c.ancestor), c.derived)
            << c.child << " from " << c.ancestor;
    }
}

TEST_F(ClassModelTest, FindsClassesWithoutRegardToCase) {
    // Lookup ignores letter case but returns the class under its stored spelling.
    const ClassInfo* info = store->Classes().Find("DATASHEET");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "Datasheet");
    // The display name is a separate field: ppid finds PPID, shown as P&ID.
    EXPECT_EQ(store->Classes().Find("ppid")->displayName, "P&ID");
    // Find returns null for an unknown class, while Get reports DB_E_NOTFOUND through CodeOf.
    EXPECT_EQ(store->Classes().Find("NoSuchClass"), nullptr);
    EXPECT_EQ(CodeOf([&] { store->Classes().Get("NoSuchClass"); }), DB_E_NOTFOUND);
}

TEST_F(ClassModelTest, ListsAncestorsAndSubclasses) {
    std::vector<std::string> line;
    // Ancestors starts with the class itself and climbs one parent per step up to Object.
    for (const ClassInfo* info : store->Classes().Ancestors("CentrifugalPump")) {
        line.push_back(info->name);
    }
    EXPECT_EQ(line, (std::vector<std::string>{"CentrifugalPump", "Pump", "ProcessPlantEquipment",
                                              "ReleasableItem", "FolderItem", "Object"}));
    std::vector<std::string> pumps;
    // Without the flag, Subclasses lists descendants at any depth; with true it keeps only direct
    // children.
    for (const ClassInfo* info : store->Classes().Subclasses("Pump")) {
        pumps.push_back(info->name);
    }
    EXPECT_EQ(pumps, (std::vector<std::string>{"CentrifugalPump", "ReciprocatingPump"}));
    // Passing true limits the result to direct subclasses.
    auto direct = store->Classes().Subclasses("Document", true);
    EXPECT_EQ(direct.size(), 2u); // Datasheet and Diagram, not PFD or PPID
}

TEST_F(ClassModelTest, AttributesAreInheritedFromTheRootDown) {
    std::vector<std::string> names;
    // Attributes returns inherited definitions first, ordered from the root class down to the
    // class asked for.
    for (const AttributeDefinition* definition : store->Classes().Attributes("CentrifugalPump")) {
        names.push_back(definition->name);
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "DisplayName");
    // Gives a name's index in the list, or names.size() when the name is absent, which the
    // TrayTemperatures check relies on.
    auto position = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(position("ExternalId"), position("Released"));     // Object before ReleasableItem
    EXPECT_LT(position("Released"), position("DesignPressure")); // before ProcessPlantEquipment
    EXPECT_LT(position("DesignPressure"), position("FlowRate")); // before Pump
    EXPECT_EQ(position("TrayTemperatures"), static_cast<long>(names.size())); // a Column's only
    // Every class names its objects through DisplayName.
    for (const ClassInfo* info : store->Classes().Classes()) {
        EXPECT_TRUE(store->Classes().FindAttribute(info->name, "DisplayName")) << info->name;
    }
}

TEST_F(ClassModelTest, AttributeDefinitionsCarryTheirProperties) {
    ClassModel& classes = store->Classes();
    // The name matches in any letter case. The definition records the ancestor that introduced it,
    // ProcessPlantEquipment, not the Pump it was reached through.
    const AttributeDefinition* pressure = classes.FindAttribute("Pump", "designpressure");
    ASSERT_TRUE(pressure);
    EXPECT_EQ(pressure->name, "DesignPressure");
    EXPECT_EQ(pressure->displayName, "Design Pressure");
    EXPECT_EQ(pressure->type, DataType::Real);
    EXPECT_EQ(pressure->dimension, "Pressure");
    // Multiplicity gives 1 for a single value and n for a vector attribute, as NozzleSizes shows
    // below.
    EXPECT_EQ(pressure->Multiplicity(), "1");
    EXPECT_EQ(pressure->definingClass, "ProcessPlantEquipment");

    const AttributeDefinition* material = classes.FindAttribute("Tank", "Material");
    EXPECT_EQ(material->type, DataType::Enum);
    EXPECT_EQ(material->enumeration, "Material");

    const AttributeDefinition* nozzles = classes.FindAttribute("Drum", "NozzleSizes");
    EXPECT_TRUE(nozzles->isVector);
    EXPECT_EQ(nozzles->Multiplicity(), "n");
    EXPECT_EQ(nozzles->dimension, "Length");

    // An Object-typed attribute names a target class. isTable separates a table such as
    // NozzleSchedule from a plain reference such as DrivenBy.
    const AttributeDefinition* schedule = classes.FindAttribute("Drum", "NozzleSchedule");
    EXPECT_EQ(schedule->type, DataType::Object);
    EXPECT_TRUE(schedule->isTable);
    EXPECT_EQ(schedule->targetClass, "NozzleSchedule");

    const AttributeDefinition* drivenBy = classes.FindAttribute("CentrifugalPump", "DrivenBy");
    EXPECT_EQ(drivenBy->targetClass, "Motor");
    EXPECT_FALSE(drivenBy->isTable);

    EXPECT_TRUE(classes.FindAttribute("Pump", "ShownOn")->isAssociation);
    EXPECT_TRUE(classes.FindAttribute("Pump", "OldTagNumber")->isDeprecated);
    EXPECT_TRUE(classes.FindAttribute("Pump", "ExternalId")->isSystem);
    // columnPosition holds a table column's place, 1 for Size, and stays empty on Pump's Power.
    EXPECT_EQ(classes.FindAttribute("NozzleSchedule", "Size")->columnPosition, 1);
    EXPECT_FALSE(classes.FindAttribute("Pump", "Power")->columnPosition.has_value());
    // A Column's attribute is not found through Pump, and lookup by id returns the same pointer as
    // lookup by name.
    EXPECT_EQ(classes.FindAttribute("Pump", "TrayTemperatures"), nullptr);
    EXPECT_EQ(classes.FindAttribute(pressure->id), pressure);
}

TEST_F(ClassModelTest, AnAttributeNameIsUniqueAlongTheDerivationLine) {
    ClassModel& classes = store->Classes();
    // An attribute name is refused when it exists, in any letter case, on an ancestor or on a
    // descendant of the class.
    AttributeSpec duplicate;
    duplicate.name = "designpressure"; // inherited by every pump
    EXPECT_EQ(CodeOf([&] { classes.DefineAttribute("CentrifugalPump", duplicate); }),
              DB_E_INTEGRITYVIOLATION);
    duplicate.name = "FlowRate"; // defined below ProcessPlantEquipment, by Pump
    EXPECT_EQ(CodeOf([&] { classes.DefineAttribute("ProcessPlantEquipment", duplicate); }),
              DB_E_INTEGRITYVIOLATION);
    duplicate.name = "FlowRate"; // a sibling line may have its own
    // Drum is not on Pump's derivation line, so it may add its own FlowRate.
    EXPECT_EQ(CodeOf([&] { classes.DefineAttribute("Drum", duplicate); }), S_OK);
}

TEST_F(ClassModelTest, DefinitionsAreChecked) {
    ClassModel& classes = store->Classes();
    // Class names are unique regardless of case, and the named parent must exist.
    EXPECT_EQ(CodeOf([&] { classes.DefineClass("pump", "Pump again", "Object"); }),
              DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(CodeOf([&] { classes.DefineClass("Orphan", "Orphan", "NoParent"); }), DB_E_NOTFOUND);
    AttributeSpec spec;
    spec.name = "Bad";
    spec.type = DataType::Real;
    // An attribute's dimension and enumeration must name existing ones, or the definition fails as
    // not found.
    spec.dimension = "Loudness";
    EXPECT_EQ(CodeOf([&] { classes.DefineAttribute("Pump", spec); }), DB_E_NOTFOUND);
    spec.type = DataType::Enum;
    spec.enumeration = "NoSuchEnumeration";
    EXPECT_EQ(CodeOf([&] { classes.DefineAttribute("Pump", spec); }), DB_E_NOTFOUND);
}

TEST_F(ClassModelTest, ViewsAreOwnInheritedOrTheDefault) {
    ClassModel& classes = store->Classes();
    // Pump defines its default view; centrifugal pumps inherit it.
    ClassView pumpDefault = classes.DefaultView("CentrifugalPump");
    // The inherited view keeps the class that defined it, Pump.
    EXPECT_EQ(pumpDefault.name, "Pump Summary");
    EXPECT_EQ(pumpDefault.definingClass, "Pump");
    EXPECT_EQ(pumpDefault.attributes.front(), "DisplayName");
    EXPECT_NE(std::find(pumpDefault.attributes.begin(), pumpDefault.attributes.end(), "DrivenBy"),
              pumpDefault.attributes.end());

    // A tank has no default view of its own or inherited: it sees all its attributes.
    ClassView tankDefault = classes.DefaultView("Tank");
    // The fallback view is named Default and lists the class's full attribute list, inherited ones
    // included.
    EXPECT_EQ(tankDefault.name, "Default");
    EXPECT_EQ(tankDefault.attributes.size(), classes.Attributes("Tank").size());

    std::vector<std::string> names;
    // For CentrifugalPump the expected order puts the inherited default view, Pump Summary, ahead
    // of Process and Mechanical.
    for (const ClassView& view : classes.Views("CentrifugalPump")) {
        names.push_back(view.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Pump Summary", "Process", "Mechanical"}));

    // View names match in any letter case. An empty name or default asks for the class's default
    // view, whatever its real name.
    auto mechanical = classes.FindView("Tank", "MECHANICAL");
    ASSERT_TRUE(mechanical);
    EXPECT_EQ(mechanical->name, "Mechanical");
    EXPECT_EQ(mechanical->attributes[1], "Material");
    EXPECT_EQ(classes.FindView("Tank", "")->name, "Default");
    EXPECT_EQ(classes.FindView("CentrifugalPump", "default")->name, "Pump Summary");
    // A view of another branch, or any view of an unknown class, is not found.
    EXPECT_FALSE(classes.FindView("Tank", "Pump Summary"));
    EXPECT_FALSE(classes.FindView("NoSuchClass", "Default"));
}

TEST_F(ClassModelTest, AViewNamesOnlyTheClassesAttributes) {
    // A view may list only attributes the class has, and defining a view named Default is refused
    // as an invalid argument.
    EXPECT_EQ(CodeOf([&] { store->Classes().DefineView("Tank", "Pumping", {"FlowRate"}); }),
              DB_E_NOTFOUND);
    EXPECT_EQ(CodeOf([&] { store->Classes().DefineView("Tank", "Default", {"DisplayName"}); }),
              E_INVALIDARG);
}

TEST_F(ClassModelTest, DefinitionsFromAnotherConnectionAppear) {
    ClassModel& classes = store->Classes();
    ASSERT_TRUE(classes.Find("Pump")); // the cache is filled now
    {
        // A second connection to the same file defines a class. The scope ends, closing it, before
        // the first model looks again.
        SqliteDatabase other(dir.Path() / "test.vxws");
        ClassModel otherModel(other);
        otherModel.DefineClass("ScrewPump", "Screw Pump", "Pump");
    }
    // The first model, although already cached, now finds the new class, its derivation and its
    // inherited FlowRate.
    const ClassInfo* screw = classes.Find("screwpump");
    ASSERT_TRUE(screw);
    EXPECT_TRUE(classes.IsDerived("ScrewPump", "Pump"));
    EXPECT_TRUE(classes.FindAttribute("ScrewPump", "FlowRate"));
}

TEST_F(ClassModelTest, ObjectsOfADerivedClassAreFoundThroughTheAncestorTable) {
    // The stored ancestry agrees with the in-memory derivation for every pair of classes.
    ClassModel& classes = store->Classes();
    auto all = classes.Classes();
    for (const ClassInfo* child : all) {
        for (const ClassInfo* ancestor : all) {
            // For each ordered pair, a class_ancestors row must exist exactly when IsDerived by id
            // says yes, so n classes cost n squared queries.
            bool stored = store->GetDatabase()
                              .QueryInt64("SELECT 1 FROM class_ancestors WHERE class_id = ? AND "
                                          "ancestor_id = ?",
                                          {child->id, ancestor->id})
                              .has_value();
            EXPECT_EQ(stored, classes.IsDerived(child->id, ancestor->id))
                << child->name << " / " << ancestor->name;
        }
    }
}

} // namespace
} // namespace workspace_server
