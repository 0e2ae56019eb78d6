/*
 * Tests the XMpLant import by running it on a sample plant file and on small files written into
 * the fixture's directory, then reading back objects, classes, attributes, folder members and
 * nozzle tables from the demo workspace store. SetUp makes a fresh folder under the root and looks
 * up the Design case, and every attribute and table read below uses that case. Each import goes
 * through EmbeddedXMpLantImport; the tests check its result code, its summary message with the
 * listed warnings, and LastError. The last test calls the class-map functions directly to pin
 * which component classes map to which class and when the fallback is taken.
 */
#include "tests/support/workspace_fixture.h"
#include "workspace_server/packages/embedded_xmplant_import.h"
#include "workspace_server/packages/xmplant_class_map.h"
#include "workspace_server/storage/storage_error.h"

#include <fstream>

namespace workspace_server {
namespace {

using Names = std::vector<std::string>;

// Built from this source file's own location, so the sample is found in the source tree whatever
// the working directory is when the tests run.
const std::filesystem::path kSample = std::filesystem::path(__FILE__).parent_path() / ".." / ".." /
                                      "workspace_server" / "sample" / "xmplant" /
                                      "northfield-area400.xml";

class XMpLantImportTest : public test_support::DemoWorkspaceFixture {
protected:
    // Each test imports into its own new folder, so member lists hold exactly what that test's
    // imports put there.
    void SetUp() override {
        DemoWorkspaceFixture::SetUp();
        area = Store().Objects().Create(NewObject{"Folder", "Area 400 Compression"}, Author());
        Store().Folders().Add(Store().RootFolder(), area);
        // The case id that Value and the nozzle table reads use; the sample's values are expected
        // to land in it.
        design = Store().Cases().Get("Design").id;
    }

    // A new importer is made for every call, and the summary message comes back through the
    // reference argument.
    HRESULT Import(const std::filesystem::path& file, Oid folder, std::string& message) {
        EmbeddedXMpLantImport import;
        return import.ImportXMpLant(workspace, file.string(), folder, message);
    }

    // Writes the text byte for byte into the fixture's directory and returns the path; ofstream
    // truncates, so writing the same name again replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::path file = dir / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // Returns an empty optional when the object has no value for the attribute in Design, so
    // checks that use -> expect the value to exist.
    std::optional<AttributeValue> Value(const std::string& object, const std::string& attribute) {
        return Store().Attributes().Get({OidOf(object), attribute, design});
    }

    // Keeps the order that Folders().Members gives, because the tests compare against an exact
    // order.
    Names MemberNames(Oid container) {
        Names names;
        for (const ObjectRecord& member : Store().Folders().Members(container)) {
            names.push_back(member.name);
        }
        return names;
    }

    Oid area = 0;
    CaseId design = 0;
};

TEST_F(XMpLantImportTest, TheSampleBecomesEquipmentInstrumentsAndPipesInTheFolder) {
    std::string message;
    ASSERT_EQ(Import(kSample, area, message), S_OK) << LastError();

    // 6 equipment, 2 nozzle schedules, 2 instruments, 3 pipes with 6 components.
    EXPECT_TRUE(message.starts_with("Imported 19 objects into \"Area 400 Compression\"; "))
        << message;
    // Only the 6 equipment, 2 instruments and 3 pipes are direct members, 11 names; piping
    // components are members of their pipe, as checked further down.
    EXPECT_EQ(MemberNames(area),
              (Names{"V-401", "P-401A", "C-401", "E-401", "EA-402", "F-401", "PT-401", "FIC-401",
                     "400-HC-001-200-A2", "400-HC-002-150-A2", "400-HC-003-150-A2"}));
    struct Expected {
        const char* tag;
        const char* className;
    };
    // F-401 comes out as Vessel because its class CartridgeFilter is not known, which the warnings
    // test also expects.
    for (const Expected& row :
         {Expected{"V-401", "Drum"}, Expected{"P-401A", "CentrifugalPump"},
          Expected{"C-401", "Compressor"}, Expected{"E-401", "ShellAndTubeExchanger"},
          Expected{"EA-402", "AirCooler"}, Expected{"F-401", "Vessel"},
          Expected{"PT-401", "PressureTransmitter"}, Expected{"FIC-401", "FlowController"},
          Expected{"400-HC-001-200-A2", "Pipe"}}) {
        EXPECT_EQ(Store().Objects().ClassName(OidOf(row.tag)), row.className) << row.tag;
    }

    // Values in the default case, Real values in the SI units, synonyms understood.
    EXPECT_EQ(Value("V-401", "DesignPressure"), AttributeValue::Real(1600, "kPag"));
    EXPECT_EQ(Value("V-401", "DesignTemperature"), AttributeValue::Real(80, "degC"));
    EXPECT_EQ(Value("V-401", "Diameter"), AttributeValue::Real(1800, "mm"));
    EXPECT_EQ(Value("V-401", "Material")->data, "CS");
    EXPECT_EQ(Value("V-401", "Insulated")->data, "False");
    EXPECT_EQ(Value("P-401A", "FlowRate"), AttributeValue::Real(35, "m3/h"));
    EXPECT_EQ(Value("P-401A", "DesignTemperature"), AttributeValue::Real(80, "degC"));
    EXPECT_EQ(Value("C-401", "DischargePressure"), AttributeValue::Real(4800, "kPag"));
    EXPECT_EQ(Value("E-401", "TubePasses")->data, "2");
    // A qualifier written before the number is kept in prefix, so the expected value needs the
    // same prefix to compare equal.
    AttributeValue approx = AttributeValue::Real(5000, "kPag");
    approx.prefix = "approx";
    EXPECT_EQ(Value("F-401", "DesignPressure"), approx);
    // A placeholder that is not a number is still stored, as a Substituted value with its unit,
    // instead of being dropped.
    EXPECT_EQ(Value("F-401", "Weight"), AttributeValue::Substituted("TBD", "kg"));
    EXPECT_EQ(Value("PT-401", "RangeMaximum"), AttributeValue::Real(6000, "kPag"));

    // A pipe per segment: the system's values, then the segment's; ends from connections.
    Oid first = OidOf("400-HC-001-200-A2");
    EXPECT_EQ(Value("400-HC-001-200-A2", "FluidCode")->data, "HC");
    EXPECT_EQ(Value("400-HC-001-200-A2", "NominalBore"), AttributeValue::Real(200, "mm"));
    EXPECT_EQ(Value("400-HC-001-200-A2", "FromEquipment")->reference, OidOf("V-401"));
    EXPECT_EQ(Value("400-HC-001-200-A2", "ToEquipment")->reference, OidOf("C-401"));
    EXPECT_EQ(Value("400-HC-003-150-A2", "ToEquipment")->reference, OidOf("EA-402"));
    // The pipe holds its components in order; the third has no tag of its own and carries the
    // pipe's name with "-3" appended.
    EXPECT_EQ(MemberNames(first), (Names{"FL-4001", "GV-4002", "400-HC-001-200-A2-3"}));
    EXPECT_EQ(Store().Objects().ClassName(OidOf("FL-4001")), "Flange");
    EXPECT_EQ(Value("FL-4001", "MaterialCode")->data, "SS316");
    EXPECT_EQ(Value("400-HC-001-200-A2-3", "SpoolLength"), AttributeValue::Real(4200, "mm"));
    // CV-4005 has the unknown class BallValve in the file and falls back to GateValve.
    EXPECT_EQ(Store().Objects().ClassName(OidOf("CV-4005")), "GateValve");

    // Nozzles are rows of the nozzle schedule, sizes in mm.
    Oid schedule = Value("V-401", "NozzleSchedule")->reference;
    // The schedule is an object of its own, named after the equipment and reached through the
    // equipment's NozzleSchedule reference.
    EXPECT_EQ(Store().Objects().Get(schedule).name, "V-401 Nozzle Schedule");
    TableContents table = Store().Tables().Read(schedule, design);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1][0].data, "N2");
    // 203.2 mm is 8 in × 25.4, so a size given in inches is converted to mm.
    EXPECT_EQ(table.rows[1][1], AttributeValue::Real(203.2, "mm"));
    EXPECT_EQ(table.rows[1][2].data, "300#");
    EXPECT_EQ(table.rows[1][3].data, "Gas Outlet");
}

TEST_F(XMpLantImportTest, WhatIsNotUnderstoodIsCountedAndListedAsWarnings) {
    std::string message;
    ASSERT_EQ(Import(kSample, area, message), S_OK) << LastError();
    // Some warnings are matched only by their beginning, so the text after that point is not
    // pinned.
    for (const char* warning : {
             "- The element \"Drawing\" in the plant model is not read; it was ignored.",
             "- The element \"ShapeCatalogue\" in the plant model is not read; it was ignored.",
             "- The element \"MaintenanceRecord\" in Equipment \"P-401A\" is not read",
             "- The attribute \"PaintSystem\" of \"P-401A\" is not an attribute of Centrifugal "
             "Pump; it was ignored.",
             "- The attribute \"Facing\" of the nozzle \"N3\" of \"V-401\" has no column",
             "- The equipment class \"CartridgeFilter\" of \"F-401\" is not known; it was "
             "imported as Vessel.",
             "- The piping component class \"BallValve\" of \"CV-4005\" is not known; it was "
             "imported as Gate Valve.",
             "- The attribute \"Material\" of \"EA-402\" was left out:",
             "- A connection of \"400-HC-003-150-A2\" names \"INST-999\"",
         }) {
        EXPECT_NE(message.find(warning), std::string::npos) << warning << "\n" << message;
    }
    // Counts the warning lines, each starting with "- " after a newline; the summary's warning
    // count must equal this number.
    std::size_t listed = 0;
    for (std::size_t at = message.find("\n- "); at != std::string::npos;
         at = message.find("\n- ", at + 1)) {
        ++listed;
    }
    EXPECT_NE(message.find("; " + std::to_string(listed) + " warnings:"), std::string::npos)
        << message;
    // Geometry is passed over in silence.
    EXPECT_EQ(message.find("Position"), std::string::npos);
    EXPECT_EQ(message.find("CenterLine"), std::string::npos);
}

// Each clashing name gets " (2)", and the second pipe's FromEquipment points at the second copy of
// V-401, not at the first import's.
TEST_F(XMpLantImportTest, ImportingTwiceGivesFreeNames) {
    std::string message;
    ASSERT_EQ(Import(kSample, area, message), S_OK) << LastError();
    ASSERT_EQ(Import(kSample, area, message), S_OK) << LastError();
    EXPECT_EQ(Store().Objects().FindByName("P-401A (2)").size(), 1u);
    EXPECT_EQ(Store()
                  .Attributes()
                  .Get({OidOf("400-HC-001-200-A2 (2)"), "FromEquipment", design})
                  ->reference,
              OidOf("V-401 (2)"));
}

TEST_F(XMpLantImportTest, AFileThatIsNoPlantModelIsRefusedAndNothingIsImported) {
    struct Refused {
        const char* what;
        std::string text;
        HRESULT code;
        const char* message;
    };
    // Every row is written to the same file name, replacing the one before.
    const Refused table[] = {
        {"not XML", "%PDF-1.4 plot plan", E_INVALIDARG,
         "is not an XMpLant file: it is not well-formed XML"},
        {"truncated", "<PlantModel><Equipment ID=\"1\">", E_INVALIDARG, "not well-formed XML"},
        {"another root", "<VXPackage FormatVersion=\"1\"/>", E_INVALIDARG,
         "its root element is 'VXPackage', not 'PlantModel'"},
    };
    std::int64_t before = Store().Objects().Count();
    for (const Refused& row : table) {
        SCOPED_TRACE(row.what);
        // Starts non-empty, so the check below proves that a refused import empties the message.
        std::string message = "untouched";
        EXPECT_EQ(Import(Write("plant.xml", row.text), area, message), row.code);
        EXPECT_NE(LastError().find(row.message), std::string::npos);
        EXPECT_EQ(message, "");
    }
    std::string message;
    // Besides bad content: a missing file, an existing object that is not accepted as a target
    // folder, and an id that does not exist each get their own code.
    EXPECT_EQ(Import(dir / "missing.xml", area, message), STG_E_FILENOTFOUND);
    EXPECT_EQ(Import(kSample, OidOf("P-101A"), message), E_INVALIDARG);
    EXPECT_EQ(Import(kSample, 999999, message), DB_E_NOTFOUND);
    // No refused import may have left any object behind.
    EXPECT_EQ(Store().Objects().Count(), before);
    platform::GetErrorInfo();
}

TEST_F(XMpLantImportTest, ANamespacedFileWithOddNamesIsReadAndKeepsTheNamesVerbatim) {
    std::string file = Write("odd.xml", R"(<x:PlantModel xmlns:x="urn:plant">
  <x:Equipment ID="1" TagName="T-9 &quot;&lt;tank&gt;&quot; &amp; '; DROP TABLE objects;--" ComponentClass="StorageTank">
    <x:GenericAttributes><x:GenericAttribute Name="FloatingRoof" Value="yes"/></x:GenericAttributes>
    <x:Nozzle ID="n1" TagName="N1"><x:GenericAttributes>
      <x:GenericAttribute Name="NominalDiameter" Value="4" Units="in"/>
      <x:GenericAttribute Name="Rating" Value="2500#"/>
    </x:GenericAttributes></x:Nozzle>
  </x:Equipment>
  <x:PipingNetworkSystem ID="2" TagName="9-W-001"/>
</x:PlantModel>)");
    std::string message;
    // Folder 0 means the workspace's root, which the message names "Demo Plant".
    ASSERT_EQ(Import(file, 0, message), S_OK) << LastError();
    Oid tank = OidOf("T-9 \"<tank>\" & '; DROP TABLE objects;--");
    EXPECT_EQ(Store().Objects().ClassName(tank), "Tank");
    // The text "yes" is read as a boolean and stored as "True".
    EXPECT_EQ(Store().Attributes().Get({tank, "FloatingRoof", design})->data, "True");
    // Two objects are the tank and its nozzle schedule; the piping network system without segments
    // makes no pipe, only a warning.
    EXPECT_TRUE(message.starts_with("Imported 2 objects into \"Demo Plant\"; 2 warnings:\n"))
        << message;
    EXPECT_NE(
        message.find("- The Rating of the nozzle \"N1\" of \"T-9 \"<tank>\" & '; DROP TABLE "
                     "objects;--\" was left out: \"2500#\" is not a value of PressureRating."),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("- The piping network system \"9-W-001\" has no segments"),
              std::string::npos)
        << message;
    // The row is kept with the cells that fit.
    TableContents nozzles = Store().Tables().Read(
        Store().Attributes().Get({tank, "NozzleSchedule", design})->reference, design);
    ASSERT_EQ(nozzles.rows.size(), 1u);
    EXPECT_EQ(nozzles.rows[0][1], AttributeValue::Real(101.6, "mm"));
    // The nozzle row is kept: 4 in becomes 101.6 mm, while the rating that failed its check leaves
    // an empty cell.
    EXPECT_EQ(nozzles.rows[0][2], AttributeValue{});
}

TEST(XMpLantClassMapTest, ComponentClassesFindTheirClass) {
    struct Row {
        const char* componentClass;
        const char* className;
        bool fallback;
    };
    // Spaced words ("Vertical Drum") and more specific kinds ("BoosterCompressor") still find a
    // class; an unknown or empty string falls back to Vessel with isFallback set.
    for (const Row& row :
         {Row{"CentrifugalPump", "CentrifugalPump", false}, Row{"Vertical Drum", "Drum", false},
          Row{"DoublePipeExchanger", "HeatExchanger", false},
          Row{"BoosterCompressor", "Compressor", false}, Row{"Tower", "Column", false},
          Row{"Agitator", "Vessel", true}, Row{"", "Vessel", true}}) {
        ClassChoice choice = EquipmentClass(row.componentClass);
        EXPECT_EQ(choice.className, row.className) << row.componentClass;
        EXPECT_EQ(choice.isFallback, row.fallback) << row.componentClass;
    }
    EXPECT_EQ(InstrumentClass("level_transmitter").className, "LevelTransmitter");
    EXPECT_TRUE(InstrumentClass("Analyser").isFallback);
    EXPECT_EQ(PipingComponentClass("SlipOnFlange").className, "Flange");
    EXPECT_EQ(PipingComponentClass("EccentricReducer").className, "Reducer");
    EXPECT_TRUE(PipingComponentClass("Strainer").isFallback);
    // The second argument changes the mapping: "Material" becomes MaterialCode when it is true and
    // stays Material when it is false.
    EXPECT_EQ(AttributeSynonym("Nominal Diameter", false), "NominalBore");
    EXPECT_EQ(AttributeSynonym("Material", true), "MaterialCode");
    EXPECT_EQ(AttributeSynonym("Material", false), "Material");
    EXPECT_EQ(UnitSynonym("bar(g)"), "barg");
    // A unit already in the wanted spelling comes back unchanged.
    EXPECT_EQ(UnitSynonym("m3/h"), "m3/h");
}

} // namespace
} // namespace workspace_server
