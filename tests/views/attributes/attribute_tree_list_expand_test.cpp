/*
 * Checks how the attribute list opens rows into child rows. Value vectors open into element rows
 * built from XML the list already holds. Object attributes and object vector elements open into
 * the referenced object's attributes, fetched from the server. The operation counter shows when
 * GetObjectAttributes runs, so tests reset it after filling the list and then count calls per
 * expansion. kTemps gives a vector whose elements differ by case, to check that element rows line
 * up the cases by index.
 */
#include "attribute_tree_list_fixture.h"
#include "platform/text.h"

namespace {

using test_support::AttributeTreeListTest;

// Temps holds three elements in Design, two in Operating (index 0 and 2) and none in Start-up.
const char* const kTemps = R"(<Attributes OID="45" Class="Column" View="">
 <Case Name="Design"><Attribute Name="Temps" DataType="Real" Multiplicity="n" View="" ParentView=""
   IsSet="1" Units="degC" UnitsDisplay="°C"><Vector Count="3">
  <Real Index="0" IsSet="1" Data="95" Units="degC" UnitsDisplay="°C"/>
  <Real Index="1" IsSet="1" Data="117.5" Units="degC" UnitsDisplay="°C"/>
  <Real Index="2" IsSet="1" Data="140" Units="degC" UnitsDisplay="°C"/>
 </Vector></Attribute></Case>
 <Case Name="Operating"><Attribute Name="Temps" DataType="Real" Multiplicity="n" View=""
   ParentView="" IsSet="1"><Vector Count="2">
  <Real Index="0" IsSet="1" Data="90" Units="degC" UnitsDisplay="°C"/>
  <Real Index="2" IsSet="1" Data="150" Units="degC" UnitsDisplay="°C"/>
 </Vector></Attribute></Case>
 <Case Name="Start-up"/>
</Attributes>)";

TEST_F(AttributeTreeListTest, AValueVectorOpensIntoItsElementsKeptOverACollapse) {
    list->PopulateFromXml(nullptr, kTemps);
    // Reset so that only calls made by the expansion are counted.
    counter->Reset();
    Expand("Temps");
    ASSERT_EQ(RowTexts(), QStringList({"Temps", "Temps(0)", "Temps(1)", "Temps(2)"}));
    // The pointer is kept to show that a collapse hides the element rows without destroying them.
    const CTreeItem* first = list->ItemAt(1);

    Collapse("Temps");
    EXPECT_EQ(RowTexts(), QStringList({"Temps"}));
    Expand("Temps");
    EXPECT_EQ(RowTexts(), QStringList({"Temps", "Temps(0)", "Temps(1)", "Temps(2)"}));
    EXPECT_EQ(list->ItemAt(1), first) << "the same rows come back";
    // Element rows come from the XML already held, so no server call is made; column 1 shows the
    // element's units display.
    EXPECT_EQ(counter->Count("GetObjectAttributes"), 0);
    EXPECT_EQ(list->Model().index(1, 1).data().toString(), "°C");
}

TEST_F(AttributeTreeListTest, ElementRowsMatchTheCasesByIndex) {
    list->PopulateFromXml(nullptr, kTemps);
    Expand("Temps");

    EXPECT_EQ(Shown("Temps(0)", "Design"), "95");
    EXPECT_EQ(Shown("Temps(0)", "Operating"), "90");
    EXPECT_EQ(Shown("Temps(1)", "Design"), "117.5");
    // Operating has no element 1, so the cell has empty text and empty XML rather than a copy of
    // another case.
    EXPECT_EQ(Shown("Temps(1)", "Operating"), "") << "Operating has no element 1";
    EXPECT_EQ(list->CellXml(Row("Temps(1)"), Column("Operating")), "");
    EXPECT_EQ(Shown("Temps(2)", "Operating"), "150");
    EXPECT_EQ(Shown("Temps(2)", "Start-up"), "");
    // An element cell's XML wraps the attribute around a vector holding only that index, with
    // Multiplicity x and Count 1, so an edit writes just that element.
    EXPECT_EQ(list->CellXml(Row("Temps(2)"), Column("Design")),
              "<Attribute Name=\"Temps\" DataType=\"Real\" Multiplicity=\"x\" View=\"\" >"
              "<Vector Count=\"1\"><Real Index=\"2\" IsSet=\"1\" Data=\"140\" Units=\"degC\" "
              "UnitsDisplay=\"°C\"/></Vector></Attribute>");
    // Element rows are leaves.
    EXPECT_FALSE(list->ItemAt(Row("Temps(1)"))->HasChildren());
}

TEST_F(AttributeTreeListTest, AnObjectRowAsksTheServerOncePerExpansion) {
    Populate("P-101A");
    counter->Reset();
    Expand("DrivenBy");
    // The object row is filled by one call for the referenced motor. Its child rows carry the
    // motor's OID as Data and sit one level down.
    EXPECT_EQ(counter->Count("GetObjectAttributes"), 1);
    const int row = Row("DrivenBy");
    const CTreeItem& drivenBy = *list->ItemAt(row);
    ASSERT_GT(drivenBy.Children().size(), 1u);
    EXPECT_EQ(Shown("RatedVoltage", "Design"), "400");
    EXPECT_EQ(list->ItemAt(Row("RatedVoltage"))->Data(), std::uint32_t(OidOf("M-101A")));
    EXPECT_EQ(list->ItemAt(Row("RatedVoltage"))->Level(), 1);

    Collapse("DrivenBy");
    // Collapsing drops the fetched rows and leaves a single Dummy child carrying the pump's OID,
    // which keeps the row expandable. The next expansion fetches again, bringing the count to 2.
    ASSERT_EQ(drivenBy.Children().size(), 1u);
    EXPECT_EQ(drivenBy.Children().front()->Text(), "Dummy");
    EXPECT_EQ(drivenBy.Children().front()->Data(), std::uint32_t(OidOf("P-101A")));
    Expand("DrivenBy");
    EXPECT_EQ(counter->Count("GetObjectAttributes"), 2);
    EXPECT_EQ(Shown("RatedVoltage", "Design"), "400");
}

// DrivenBy holds one motor in Design and another in Operating: each case column shows the
// attributes of its own case's motor, and an edit there goes to that motor.
TEST_F(AttributeTreeListTest, AnObjectAttributeOpensIntoTheObjectOfEachCase) {
    const std::int32_t pump = OidOf("P-101A");
    const std::int32_t other = OidOf("M-101B");
    // Operating's DrivenBy is pointed at M-101B, which gets Speed 990 in Operating, so the two
    // cases reference different motors with different values.
    ASSERT_EQ(Doc().SetObjectAttributes(
                  pump, platform::Format("<Attributes OID=\"%d\"><Case Name=\"Operating\">"
                                         "<Attribute Name=\"DrivenBy\" DataType=\"Object\" "
                                         "Multiplicity=\"1\" OID=\"%d\"/></Case></Attributes>",
                                         pump, other)),
              S_OK)
        << ShownErrors();
    ASSERT_EQ(Doc().SetObjectAttributes(
                  other, platform::Format("<Attributes OID=\"%d\"><Case Name=\"Operating\">"
                                          "<Attribute Name=\"Speed\" DataType=\"Integer\" "
                                          "Multiplicity=\"1\" Data=\"990\"/></Case></Attributes>",
                                          other)),
              S_OK)
        << ShownErrors();
    Populate(pump);
    counter->Reset();
    Expand("DrivenBy");

    // Two distinct motors give two calls. The Speed row shows each case's own motor value, and
    // OwnerOid names the object that an edit in that column goes to.
    EXPECT_EQ(counter->Count("GetObjectAttributes"), 2) << "one call per distinct object";
    const int speed = Row("Speed");
    EXPECT_EQ(Shown("Speed", "Design"), "2960");
    EXPECT_EQ(Shown("Speed", "Operating"), "990");
    EXPECT_EQ(list->OwnerOid(*list->ItemAt(speed), Column("Design")), OidOf("M-101A"));
    EXPECT_EQ(list->OwnerOid(*list->ItemAt(speed), Column("Operating")), other);
}

// An object vector: two elements with IsSet and one without (its object was deleted).
TEST_F(AttributeTreeListTest, ObjectVectorElementsBecomeObjectRowsThatOpenInTurn) {
    const std::int32_t motor = OidOf("M-101A");
    const std::string reply = platform::Format(
        R"(<Attributes OID="%d" Class="Pipe"><Case Name="Design">
        <Attribute Name="Drivers" DataType="Object" Multiplicity="n" View="" IsSet="1">
        <Vector Count="3"><Object Index="0" IsSet="1" OID="%d" Name="M-101A" Data="M-101A"/>
        <Object Index="1" OID="0"/>
        <Object Index="2" IsSet="1" OID="%d" Name="M-101B" Data="M-101B"/></Vector>
        </Attribute></Case></Attributes>)",
        OidOf("P-101A"), motor, OidOf("M-101B"));
    list->PopulateFromXml(nullptr, reply);
    counter->Reset();
    Expand("Drivers");

    // The element with OID 0 and no IsSet makes no row. The other two become object rows named
    // after their objects, with image 1 and a Dummy child, and nothing is fetched until one of
    // them opens.
    ASSERT_EQ(RowTexts(), QStringList({"Drivers", "M-101A", "M-101B"}));
    EXPECT_EQ(counter->Count("GetObjectAttributes"), 0);
    const CTreeItem& element = *list->ItemAt(1);
    EXPECT_EQ(element.Image(), 1);
    ASSERT_EQ(element.Children().size(), 1u);
    EXPECT_EQ(element.Children().front()->Text(), "Dummy");
    EXPECT_EQ(Shown("M-101A", "Design"), "M-101A");

    // Expanding the first element fetches M-101A's attributes with one call.
    list->Expand(1);
    EXPECT_EQ(counter->Count("GetObjectAttributes"), 1);
    EXPECT_EQ(list->ItemAt(Row("RatedVoltage"))->Data(), std::uint32_t(motor));
    // Collapsing the vector also drops its element rows, leaving a Dummy in their place.
    Collapse("Drivers");
    EXPECT_EQ(RowTexts(), QStringList({"Drivers"}));
    EXPECT_EQ(list->ItemAt(0)->Children().front()->Text(), "Dummy");
}

TEST_F(AttributeTreeListTest, AChildFillUnderARowAddsItsAttributes) {
    Populate("P-101A");
    const int columns = list->ColumnCount();
    CTreeItem* service = list->ItemAt(Row("Service"));
    std::string reply;
    ASSERT_EQ(Doc().GetObjectAttributes(OidOf("M-101A"), "", false, false, false, false, false,
                                        "SI", "", "", "", reply),
              S_OK);
    // Filling under an existing row adds the reply's attributes as that row's children, one level
    // down, without rebuilding the case columns.
    list->PopulateFromXml(service, reply);
    EXPECT_FALSE(service->Children().empty());
    EXPECT_EQ(service->Children().front()->Level(), 1);
    EXPECT_EQ(list->ColumnCount(), columns) << "the columns stay";
}

} // namespace
