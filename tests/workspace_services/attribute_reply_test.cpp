/*
 * Tests the XML reply of GetObjectAttributes through the Attributes and Get helpers of
 * AttributeServicesFixture. A reply has a root Attributes element naming the object, its class and
 * its view, then one Case element per case, each holding Attribute elements. The helpers in the
 * anonymous namespace read case names, attribute names and Data values out of a reply. The tests
 * cover which cases appear and in what order, governing and non-applicable marks, the text of each
 * data type, conversion by unit set, and vectors, references, associations and tables. They also
 * cover class views, the ViewOptions that reveal hidden attributes, and escaping of user-typed
 * text.
 */
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/variant.h"
#include "tests/workspace_services/attribute_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

using namespace attribute_test;

namespace {

// Case names in document order, which is the order the server chose.
std::vector<std::string> CaseNames(const pugi::xml_document& reply) {
    std::vector<std::string> names;
    for (pugi::xml_node node : reply.document_element().children("Case")) {
        names.emplace_back(node.attribute("Name").value());
    }
    return names;
}

// Attribute names of the case with that name, in order; if the name occurred twice, both lists
// would be joined.
std::vector<std::string> AttributeNames(const pugi::xml_document& reply,
                                        const std::string& caseName) {
    std::vector<std::string> names;
    for (pugi::xml_node node : reply.document_element().children("Case")) {
        if (caseName == node.attribute("Name").value()) {
            for (pugi::xml_node element : node.children("Attribute")) {
                names.emplace_back(element.attribute("Name").value());
            }
        }
    }
    return names;
}

// Returns an empty node when no Case has that name, so callers can test it as false.
pugi::xml_node CaseOf(const pugi::xml_document& reply, const std::string& name) {
    return reply.document_element().find_child_by_attribute("Case", "Name", name.c_str());
}

double Number(const pugi::xml_node& node) {
    // Missing or unparsable Data gives -1e300, so a comparison fails with a visible number instead
    // of dereferencing an empty optional.
    return platform::ParseDoubleExact(node.attribute("Data").value()).value_or(-1e300);
}

std::vector<std::string> ElementData(const pugi::xml_node& attribute) {
    std::vector<std::string> data;
    // Takes every child of Vector in order, whatever its element name.
    for (pugi::xml_node element : attribute.child("Vector").children()) {
        data.emplace_back(element.attribute("Data").value());
    }
    return data;
}

} // namespace

class AttributeReplyTest : public AttributeServicesFixture {};

TEST_F(AttributeReplyTest, RootNamesTheObjectItsClassAndView) {
    Oid pump = OidOf("P-101A");
    auto reply = Attributes(pump);
    pugi::xml_node root = reply->document_element();
    EXPECT_STREQ(root.name(), "Attributes");
    // With default options no class view is chosen, so View is empty.
    EXPECT_EQ(root.attribute("OID").as_int(), pump);
    EXPECT_STREQ(root.attribute("Class").value(), "CentrifugalPump");
    EXPECT_STREQ(root.attribute("ClassDisplayName").value(), "Centrifugal Pump");
    EXPECT_STREQ(root.attribute("View").value(), "");
}

TEST_F(AttributeReplyTest, UnknownObjectClosedWorkspaceAndForeignWorkspaceFail) {
    // The reply starts non-empty so the test can show that a failing call clears it.
    std::string reply = "stale";
    EXPECT_EQ(Get(999999, {}, reply), workspace_server::DB_E_NOTFOUND);
    EXPECT_EQ(reply, "");
    // The error text must name the unknown oid.
    EXPECT_NE(LastError().find("999999"), std::string::npos);

    // A null workspace is refused with E_INVALIDARG.
    EXPECT_EQ(folders->GetObjectAttributes(nullptr, OidOf("P-101A"), "", false, false, false, false,
                                           false, "SI", "", "", "", platform::VariantArray(1),
                                           false, reply),
              E_INVALIDARG);
    // The pump's oid is taken before Close; the closed workspace then makes Get fail with E_FAIL.
    Oid pump = OidOf("P-101A");
    embedded->Close();
    EXPECT_EQ(Get(pump, {}, reply), E_FAIL);
}

TEST_F(AttributeReplyTest, CasesComeInTheUsersOrder) {
    Oid pump = OidOf("P-101A");
    CaseId design = CaseIdOf("Design"), startUp = CaseIdOf("Start-up");
    CaseId operating = CaseIdOf("Operating"), upset = CaseIdOf("Upset");

    // No stored order: every case, in the server's order.
    EXPECT_EQ(CaseNames(*Attributes(pump)),
              (std::vector<std::string>{"Design", "Operating", "Start-up", "Upset"}));

    ViewOptions chosen;
    // Chosen cases come in exactly the given order, and the others are left out.
    chosen.caseIds = {startUp, design};
    EXPECT_EQ(CaseNames(*Attributes(pump, chosen)),
              (std::vector<std::string>{"Start-up", "Design"}));

    // Show all cases: the chosen ones first, then the others in the server's order.
    chosen.showAllCases = true;
    EXPECT_EQ(CaseNames(*Attributes(pump, chosen)),
              (std::vector<std::string>{"Start-up", "Design", "Operating", "Upset"}));

    // A deleted case in the stored order is passed over; a repeated one comes once.
    ViewOptions stale;
    // 987654 is an id that no case has.
    stale.caseIds = {upset, 987654, operating, upset};
    EXPECT_EQ(CaseNames(*Attributes(pump, stale)),
              (std::vector<std::string>{"Upset", "Operating"}));
}

TEST_F(AttributeReplyTest, CaseOrderMustHoldCaseIds) {
    // A case order entry must be an id. The text "Design" is a case name, so it is refused with
    // E_INVALIDARG.
    platform::VariantArray ids(1);
    ids.Append(platform::Variant(std::string("Design")));
    std::string reply;
    EXPECT_EQ(folders->GetObjectAttributes(workspace, OidOf("P-101A"), "", false, false, false,
                                           false, false, "SI", "", "", "", ids, false, reply),
              E_INVALIDARG);
    // Ids given as decimal text are ids all the same.
    platform::VariantArray texts(1);
    texts.Append(platform::Variant(std::to_string(CaseIdOf("Operating"))));
    EXPECT_EQ(folders->GetObjectAttributes(workspace, OidOf("P-101A"), "", false, false, false,
                                           false, false, "SI", "", "", "", texts, false, reply),
              S_OK);
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(reply, document));
    EXPECT_EQ(CaseNames(document), std::vector<std::string>{"Operating"});
}

TEST_F(AttributeReplyTest, GoverningAndNonApplicableCasesAreMarked) {
    auto pump = Attributes(OidOf("P-101A"));
    // Only the governing case carries a Governing attribute. Its presence is what counts, so the
    // test checks for the attribute, not a value.
    EXPECT_TRUE(CaseOf(*pump, "Operating").attribute("Governing"));
    EXPECT_FALSE(CaseOf(*pump, "Design").attribute("Governing"));
    // Upset is restricted to the reactor loop: it does not apply to the pump.
    pugi::xml_node upset = CaseOf(*pump, "Upset");
    // A case that does not apply still appears, marked Applicable False and Local True and with no
    // Attribute children. An applicable case has no Applicable attribute at all.
    EXPECT_STREQ(upset.attribute("Applicable").value(), "False");
    EXPECT_STREQ(upset.attribute("Local").value(), "True");
    EXPECT_FALSE(upset.child("Attribute"));
    EXPECT_FALSE(CaseOf(*pump, "Design").attribute("Applicable"));
    EXPECT_STREQ(CaseOf(*pump, "Design").attribute("Local").value(), "False");

    auto reactor = Attributes(OidOf("V-201"));
    // For V-201, Upset applies and is the governing case.
    EXPECT_TRUE(CaseOf(*reactor, "Upset").attribute("Governing"));
    EXPECT_FALSE(CaseOf(*reactor, "Upset").attribute("Applicable"));
    EXPECT_EQ(AttributeOf(*reactor, "Upset", "OperatingPressure").attribute("Postfix").as_string(),
              std::string("max"));

    // An object that chose no governing case is governed by the default case.
    EXPECT_TRUE(CaseOf(*Attributes(OidOf("T-101")), "Design").attribute("Governing"));
}

TEST_F(AttributeReplyTest, RealValuesCarryUnitsAndDescriptiveText) {
    auto reply = Attributes(OidOf("P-101A"));
    // With default options, P-101A's design pressure comes as stored: Data 2400, unit name kPag
    // and display name "kPa g".
    pugi::xml_node pressure = AttributeOf(*reply, "Design", "DesignPressure");
    EXPECT_STREQ(pressure.attribute("DataType").value(), "Real");
    EXPECT_STREQ(pressure.attribute("Multiplicity").value(), "1");
    EXPECT_STREQ(pressure.attribute("IsSet").value(), "1");
    EXPECT_STREQ(pressure.attribute("Data").value(), "2400");
    EXPECT_STREQ(pressure.attribute("Units").value(), "kPag");
    EXPECT_STREQ(pressure.attribute("UnitsDisplay").value(), "kPa g");
    EXPECT_STREQ(pressure.attribute("IsDeprecated").value(), "False");

    // Prefix and Postfix are held per case: FlowRate has Postfix max in Design and Prefix approx
    // in Operating.
    pugi::xml_node design = AttributeOf(*reply, "Design", "FlowRate");
    EXPECT_STREQ(design.attribute("Data").value(), "55");
    EXPECT_STREQ(design.attribute("Prefix").value(), "");
    EXPECT_STREQ(design.attribute("Postfix").value(), "max");
    pugi::xml_node operating = AttributeOf(*reply, "Operating", "FlowRate");
    EXPECT_STREQ(operating.attribute("Data").value(), "50");
    EXPECT_STREQ(operating.attribute("Prefix").value(), "approx");

    // A substitution stands instead of the number.
    auto charge = Attributes(OidOf("P-201A"));
    // A substituted value counts as set but has empty Data, carries the Substitution text and
    // keeps its unit.
    pugi::xml_node power = AttributeOf(*charge, "Design", "Power");
    EXPECT_STREQ(power.attribute("IsSet").value(), "1");
    EXPECT_STREQ(power.attribute("Data").value(), "");
    EXPECT_STREQ(power.attribute("Substitution").value(), "By vendor");
    EXPECT_STREQ(power.attribute("UnitsDisplay").value(), "kW");
}

TEST_F(AttributeReplyTest, UnitSetsGiveConvertedNumbers) {
    ViewOptions us;
    us.unitSet = "US";
    auto reply = Attributes(OidOf("P-101A"), us);
    pugi::xml_node pressure = AttributeOf(*reply, "Design", "DesignPressure");
    // 2400 kPag / 6.894757 ≈ 348.0906 psig.
    EXPECT_NEAR(Number(pressure), 348.0906, 1e-4);
    EXPECT_STREQ(pressure.attribute("Units").value(), "psig");
    EXPECT_STREQ(pressure.attribute("UnitsDisplay").value(), "psig");
    pugi::xml_node temperature = AttributeOf(*reply, "Design", "DesignTemperature");
    // The converted temperature is written as exactly "176", with no trailing digits, and shown
    // with the display name °F.
    EXPECT_STREQ(temperature.attribute("Data").value(), "176");
    EXPECT_STREQ(temperature.attribute("UnitsDisplay").value(), "°F");
    pugi::xml_node flow = AttributeOf(*reply, "Operating", "FlowRate");
    // 1 USgpm is 0.003785411784 m3 per minute, so 50 m3/h is 50 / (0.003785411784 × 60) ≈ 220.1
    // USgpm. The prefix stays with the converted value.
    EXPECT_NEAR(Number(flow), 50 / (0.003785411784 * 60), 1e-9);
    EXPECT_STREQ(flow.attribute("Prefix").value(), "approx");

    // Unit set names compare without regard to case; an unknown one fails.
    us.unitSet = "si";
    EXPECT_STREQ(AttributeOf(*Attributes(OidOf("P-101A"), us), "Design", "DesignPressure")
                     .attribute("Data")
                     .value(),
                 "2400");
    std::string text;
    // An unknown set fails with E_INVALIDARG, and LastError names the set.
    us.unitSet = "Imperial";
    EXPECT_EQ(Get(OidOf("P-101A"), us, text), E_INVALIDARG);
    EXPECT_NE(LastError().find("Imperial"), std::string::npos);
    // No unit set: values in the units they are stored in.
    us.unitSet = "";
    EXPECT_STREQ(AttributeOf(*Attributes(OidOf("P-101A"), us), "Design", "DesignTemperature")
                     .attribute("Units")
                     .value(),
                 "degC");
}

TEST_F(AttributeReplyTest, OtherTypesHaveTheirOwnText) {
    auto reply = Attributes(OidOf("P-101A"));
    pugi::xml_node date = AttributeOf(*reply, "Design", "PurchaseDate");
    std::string data = date.attribute("Data").value();
    ASSERT_GT(data.size(), 7u);
    EXPECT_EQ(data.substr(data.size() - 7), ".000000"); // "%f"
    // Data is a number of days that platform::DateValue takes, and it must format back to the
    // stored purchase date.
    auto days = platform::ParseDoubleExact(data);
    ASSERT_TRUE(days);
    EXPECT_EQ(platform::FormatDate(platform::DateValue{*days}), "2023-08-21");

    // Booleans show as the text False or True; enumerations show their value with DataType Enum.
    EXPECT_STREQ(AttributeOf(*reply, "Design", "Insulated").attribute("Data").value(), "False");
    EXPECT_STREQ(AttributeOf(*reply, "Design", "Material").attribute("Data").value(), "CS");
    EXPECT_STREQ(AttributeOf(*reply, "Design", "Material").attribute("DataType").value(), "Enum");
    pugi::xml_node stages = AttributeOf(*reply, "Design", "NumberOfStages");
    EXPECT_STREQ(stages.attribute("DataType").value(), "Integer");
    EXPECT_STREQ(stages.attribute("Data").value(), "1");
    // An integer can carry a Substitution attribute next to its Data.
    EXPECT_TRUE(stages.attribute("Substitution"));
    // The name is a value of every case.
    EXPECT_STREQ(AttributeOf(*reply, "Start-up", "DisplayName").attribute("Data").value(),
                 "P-101A");

    // Binary content shows its size only.
    Oid pid = OidOf("PID-100-02");
    // The stored record is read first so the expected "<N bytes>" text uses its real size.
    auto schematic = Store().Attributes().Get({pid, "SubmittedSchematic", CaseIdOf("Design")});
    ASSERT_TRUE(schematic);
    auto diagram = Attributes(pid);
    EXPECT_EQ(
        AttributeOf(*diagram, "Design", "SubmittedSchematic").attribute("Data").as_string(),
        platform::Format("<%zu bytes>", schematic->data.size()));
}

TEST_F(AttributeReplyTest, VectorsListTheirElements) {
    auto reply = Attributes(OidOf("V-201"));
    pugi::xml_node nozzles = AttributeOf(*reply, "Design", "NozzleSizes");
    // A vector is marked Multiplicity "n" and holds a Vector with a Count and one Real per
    // element. Each element has an Index from 0 upward and its own units and IsSet.
    EXPECT_STREQ(nozzles.attribute("Multiplicity").value(), "n");
    EXPECT_STREQ(nozzles.attribute("UnitsDisplay").value(), "mm");
    pugi::xml_node vector = nozzles.child("Vector");
    EXPECT_EQ(vector.attribute("Count").as_int(), 4);
    EXPECT_EQ(ElementData(nozzles), (std::vector<std::string>{"150", "100", "50", "25"}));
    int index = 0;
    for (pugi::xml_node element : vector.children()) {
        EXPECT_STREQ(element.name(), "Real");
        EXPECT_EQ(element.attribute("Index").as_int(), index++);
        EXPECT_STREQ(element.attribute("Units").value(), "mm");
        EXPECT_STREQ(element.attribute("UnitsDisplay").value(), "mm");
        EXPECT_STREQ(element.attribute("IsSet").value(), "1");
    }

    ViewOptions us;
    us.unitSet = "US";
    auto converted = Attributes(OidOf("V-201"), us);
    pugi::xml_node inches = AttributeOf(*converted, "Design", "NozzleSizes");
    // 150 mm is 150 / 25.4 ≈ 5.906 in. Each element is converted; the first is checked here.
    EXPECT_NEAR(Number(inches.child("Vector").first_child()), 150 / 25.4, 1e-12);
    EXPECT_STREQ(inches.child("Vector").first_child().attribute("Units").value(), "in");

    // A vector that has values in one case only is listed in that case only.
    auto column = Attributes(OidOf("COL-301"));
    // TrayTemperatures has six values in Operating.
    EXPECT_EQ(ElementData(AttributeOf(*column, "Operating", "TrayTemperatures")).size(), 6u);
    EXPECT_FALSE(AttributeOf(*column, "Design", "TrayTemperatures"));
}

TEST_F(AttributeReplyTest, ObjectAttributesReferToTheHeldObject) {
    auto reply = Attributes(OidOf("P-101A"));
    pugi::xml_node driver = AttributeOf(*reply, "Design", "DrivenBy");
    // An Object attribute gives the held object's OID, its name as Data, and its class with class
    // view "Default". Without a Table attribute it is not a table.
    EXPECT_STREQ(driver.attribute("DataType").value(), "Object");
    EXPECT_EQ(driver.attribute("OID").as_int(), OidOf("M-101A"));
    EXPECT_STREQ(driver.attribute("Data").value(), "M-101A");
    EXPECT_STREQ(driver.attribute("AttributeClass").value(), "Motor");
    EXPECT_STREQ(driver.attribute("AttributeClassView").value(), "Default");
    EXPECT_STREQ(driver.attribute("IsAssociation").value(), "False");
    EXPECT_FALSE(driver.attribute("Table"));
}

TEST_F(AttributeReplyTest, AssociationsComeOnlyWhenAsked) {
    Oid pipe = OidOf("100-P-001-150-A1");
    // Associations are left out by default.
    EXPECT_FALSE(AttributeOf(*Attributes(pipe), "Design", "ShownOn"));
    ViewOptions associations;
    associations.showAssociations = true;
    auto reply = Attributes(pipe, associations);
    pugi::xml_node shownOn = AttributeOf(*reply, "Design", "ShownOn");
    ASSERT_TRUE(shownOn);
    EXPECT_STREQ(shownOn.attribute("IsAssociation").value(), "True");
    EXPECT_STREQ(shownOn.attribute("Multiplicity").value(), "n");
    EXPECT_STREQ(shownOn.attribute("AttributeClass").value(), "Diagram");
    pugi::xml_node vector = shownOn.child("Vector");
    // The association lists its two linked objects as Object elements, each with an OID and a
    // Name.
    EXPECT_EQ(vector.attribute("Count").as_int(), 2);
    pugi::xml_node first = vector.first_child();
    EXPECT_STREQ(first.name(), "Object");
    EXPECT_STREQ(first.attribute("IsSet").value(), "1");
    EXPECT_EQ(first.attribute("OID").as_int(), OidOf("PFD-100 Process Flow Diagram"));
    EXPECT_STREQ(first.attribute("Name").value(), "PFD-100 Process Flow Diagram");
}

TEST_F(AttributeReplyTest, ReferencesToDeletedObjectsHoldNothing) {
    Oid pipe = OidOf("100-P-001-150-A1");
    Oid pfd = OidOf("PFD-100 Process Flow Diagram");
    Oid from = OidOf("T-101");
    // Both deletions happen before the reply is built. One removes a linked diagram; the other
    // removes the object that FromEquipment refers to.
    Store().Objects().Delete(pfd);
    Store().Objects().Delete(from);
    ViewOptions associations;
    associations.showAssociations = true;
    auto reply = Attributes(pipe, associations);
    // The element stays, but without IsSet it makes no row.
    pugi::xml_node vector = AttributeOf(*reply, "Design", "ShownOn").child("Vector");
    // The deleted link keeps its place in Count but loses IsSet and OID, while the other link is
    // still set.
    EXPECT_EQ(vector.attribute("Count").as_int(), 2);
    EXPECT_FALSE(vector.first_child().attribute("IsSet"));
    EXPECT_FALSE(vector.first_child().attribute("OID"));
    EXPECT_STREQ(vector.last_child().attribute("IsSet").value(), "1");
    pugi::xml_node single = AttributeOf(*reply, "Design", "FromEquipment");
    // A single reference to a deleted object shows IsSet 0, no OID and empty Data.
    EXPECT_STREQ(single.attribute("IsSet").value(), "0");
    EXPECT_FALSE(single.attribute("OID"));
    EXPECT_STREQ(single.attribute("Data").value(), "");
}

TEST_F(AttributeReplyTest, TablesAreMarkedAndListTheirColumns) {
    auto reply = Attributes(OidOf("V-201"));
    pugi::xml_node schedule = AttributeOf(*reply, "Design", "NozzleSchedule");
    // A table attribute is marked Table True, and its OID is the table object, whose own reply
    // holds the columns.
    EXPECT_STREQ(schedule.attribute("Table").value(), "True");
    EXPECT_STREQ(schedule.attribute("AttributeClass").value(), "NozzleSchedule");
    Oid table = schedule.attribute("OID").as_int();
    EXPECT_EQ(table, OidOf("V-201 Nozzle Schedule"));

    auto columns = Attributes(table);
    EXPECT_EQ(AttributeNames(*columns, "Design"),
              (std::vector<std::string>{"DisplayName", "Mark", "Size", "Rating", "Service"}));
    const char* names[] = {"Mark", "Size", "Rating", "Service"};
    for (int position = 0; position < 4; ++position) {
        pugi::xml_node column = AttributeOf(*columns, "Design", names[position]);
        // Column gives positions 0 to 3, and every column holds six rows.
        EXPECT_EQ(column.attribute("Column").as_int(), position) << names[position];
        EXPECT_EQ(column.child("Vector").attribute("Count").as_int(), 6) << names[position];
    }
    EXPECT_STREQ(AttributeOf(*columns, "Design", "Size").attribute("UnitsDisplay").value(), "mm");
    EXPECT_EQ(ElementData(AttributeOf(*columns, "Design", "Mark")).front(), "N1");
    // The columns are there in a case where the table has no rows, for the table editor.
    pugi::xml_node empty = AttributeOf(*columns, "Operating", "Mark");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.child("Vector").attribute("Count").as_int(), 0);
    EXPECT_STREQ(empty.attribute("IsSet").value(), "0");
}

TEST_F(AttributeReplyTest, SystemAndDeprecatedAttributesComeOnlyWhenAsked) {
    Oid drum = OidOf("V-101");
    auto plain = Attributes(drum);
    EXPECT_FALSE(AttributeOf(*plain, "Design", "ExternalId"));
    EXPECT_FALSE(AttributeOf(*plain, "Design", "OldTagNumber"));

    ViewOptions all;
    all.showSystem = true;
    // Both flags are set together, so this shows that both attributes appear but not which flag
    // brings which.
    all.showDeprecated = true;
    auto everything = Attributes(drum, all);
    EXPECT_STREQ(AttributeOf(*everything, "Design", "ExternalId").attribute("Data").value(),
                 "NF-EQ-01202");
    pugi::xml_node old = AttributeOf(*everything, "Design", "OldTagNumber");
    // A deprecated attribute is marked IsDeprecated True.
    EXPECT_STREQ(old.attribute("IsDeprecated").value(), "True");
    EXPECT_STREQ(old.attribute("Data").value(), "1-EQ-02");
}

TEST_F(AttributeReplyTest, ShowAllListsUnsetAttributes) {
    Oid pump = OidOf("P-101A");
    // Without showAll, an unset attribute is left out.
    EXPECT_FALSE(AttributeOf(*Attributes(pump), "Design", "OperatingPressure"));
    ViewOptions all;
    all.showAll = true;
    auto reply = Attributes(pump, all);
    pugi::xml_node unset = AttributeOf(*reply, "Design", "OperatingPressure");
    ASSERT_TRUE(unset);
    EXPECT_STREQ(unset.attribute("IsSet").value(), "0");
    // An unset attribute is listed with IsSet 0 and empty Data.
    EXPECT_STREQ(unset.attribute("Data").value(), "");
    // An unset Real still names the unit a value would be typed in.
    EXPECT_STREQ(unset.attribute("UnitsDisplay").value(), "kPa g");
    // With showAll, Design and Start-up list the same attributes.
    EXPECT_EQ(AttributeNames(*reply, "Design"), AttributeNames(*reply, "Start-up"));
}

TEST_F(AttributeReplyTest, ClassViewsChooseTheAttributes) {
    Oid pump = OidOf("P-101A");
    ViewOptions process;
    process.classView = "Process";
    // showAll is on, so the view's attribute list does not depend on which attributes are set.
    process.showAll = true;
    auto reply = Attributes(pump, process);
    EXPECT_STREQ(reply->document_element().attribute("View").value(), "Process");
    // The Process view gives exactly these six, in this order, with DisplayName first.
    EXPECT_EQ(
        AttributeNames(*reply, "Design"),
        (std::vector<std::string>{"DisplayName", "Service", "DesignPressure", "DesignTemperature",
                                  "OperatingPressure", "OperatingTemperature"}));
    // Each attribute names the view it was chosen by, and its ParentView.
    EXPECT_STREQ(AttributeOf(*reply, "Design", "Service").attribute("View").value(), "Process");
    EXPECT_STREQ(AttributeOf(*reply, "Design", "Service").attribute("ParentView").value(),
                 "Process");

    ViewOptions byDefault;
    byDefault.useDefaultClassView = true;
    byDefault.showAll = true;
    auto summary = Attributes(pump, byDefault);
    EXPECT_STREQ(summary->document_element().attribute("View").value(), "Pump Summary");
    // The default view of the pump's class is "Pump Summary", with nine attributes and no
    // Manufacturer.
    EXPECT_EQ(AttributeNames(*summary, "Design").size(), 9u);
    EXPECT_FALSE(AttributeOf(*summary, "Design", "Manufacturer"));

    // A view of another class (a row's view handed down) gives the class's default view.
    ViewOptions foreign;
    foreign.classView = "Line List";
    EXPECT_STREQ(Attributes(pump, foreign)->document_element().attribute("View").value(),
                 "Pump Summary");
    // A class without views of its own has the view "Default" of all its attributes.
    EXPECT_STREQ(
        Attributes(OidOf("M-101A"), byDefault)->document_element().attribute("View").value(),
        "Default");
}

TEST_F(AttributeReplyTest, NamesTypedByUsersNeverChangeTheShape) {
    Oid pump = OidOf("P-101A");
    // The name holds quotes, a closing tag, an ampersand, a comment opener and a CDATA end, any of
    // which would break the XML if written unescaped.
    const std::string name = "P-1\"/><Case Name=\"Evil\"><Attribute Name='x' & <!-- ]]>";
    Store().Objects().Rename(pump, name, Author());
    Store().Attributes().Set({pump, "Service", CaseIdOf("Design")},
                             workspace_server::AttributeValue::Text("a < b && c > \"d\""),
                             Author());
    auto reply = Attributes(pump);
    // There are still four cases, so the name added no Case element, and both texts must read back
    // unchanged.
    EXPECT_EQ(CaseNames(*reply).size(), 4u);
    EXPECT_EQ(AttributeOf(*reply, "Design", "DisplayName").attribute("Data").value(), name);
    EXPECT_STREQ(AttributeOf(*reply, "Design", "Service").attribute("Data").value(),
                 "a < b && c > \"d\"");
}
