/*
 * Drives the attribute tree list directly with canned attribute replies and checks what
 * PopulateFromXml builds from them. It expects one row per attribute name across all cases, a name
 * column, a units column, one column per case and a trailing empty column, plus the class details,
 * row images and the governing-case header icon. Each test fills the fixture's list and reads it
 * back through the fixture helpers Row, Column, Shown and RowTexts, so only the last fill counts.
 * Hidden non-applicable cases are reported to the fixture's owner only when the list belongs to an
 * attributes view.
 */
#include "attribute_tree_list_fixture.h"
#include "tests/support/case_name.h"
#include "views/attributes/attribute_row_icons.h"

namespace {

using test_support::AttributeTreeListTest;

// A reply of three cases; the object attribute is a table in one, Binary only in the last.
const char* const kThreeCases = R"(<Attributes OID="45" Class="CentrifugalPump"
 ClassDisplayName="Centrifugal Pump" View="Process">
 <Case Name="Design">
  <Attribute Name="Service" DataType="String" Multiplicity="1" IsSet="1" Data="Feed"/>
  <Attribute Name="DesignPressure" DataType="Real" Multiplicity="1" IsSet="1" Data="2400"
   Units="kPag" UnitsDisplay="kPa g" Prefix="" Postfix="" Substitution=""/>
 </Case>
 <Case Name="Operating" Governing="True">
  <Attribute Name="Service" DataType="String" Multiplicity="1" IsSet="1" Data="Feed pump"/>
  <Attribute Name="FlowRate" DataType="Real" Multiplicity="1" IsSet="1" Data="42"
   Units="m3/h" UnitsDisplay="m3/h" Prefix="approx" Postfix="" Substitution=""/>
 </Case>
 <Case Name="Start-up"/>
</Attributes>)";

// Service appears in two cases and DesignPressure and FlowRate in one each, so three rows are
// expected, with a blank cell wherever a case lacks the attribute.
TEST_F(AttributeTreeListTest, AnAttributeOfSomeCasesIsOneRowWithEmptyCellsElsewhere) {
    list->PopulateFromXml(nullptr, kThreeCases);

    // The expected order is DesignPressure, Service from the Design case, then FlowRate, which
    // only Operating adds, so the rows are not one alphabetical sort over all names.
    EXPECT_EQ(RowTexts(), QStringList({"DesignPressure", "Service", "FlowRate"}));
    EXPECT_EQ(Shown("Service", "Design"), "Feed");
    EXPECT_EQ(Shown("Service", "Operating"), "Feed pump");
    // A missing attribute gives both empty shown text and empty cell XML, not some default value.
    EXPECT_EQ(Shown("DesignPressure", "Operating"), "");
    EXPECT_EQ(list->CellXml(Row("DesignPressure"), Column("Operating")), "");
    // The Prefix goes before the Data with one space between them: "approx" and "42" give "approx
    // 42".
    EXPECT_EQ(Shown("FlowRate", "Operating"), "approx 42");
    EXPECT_EQ(Shown("FlowRate", "Design"), "");
    // Column 1 shows the UnitsDisplay text ("kPa g"), not the Units code ("kPag").
    EXPECT_EQ(list->Model().index(Row("DesignPressure"), 1).data().toString(), "kPa g");
    EXPECT_EQ(list->GetUnitString(*list->ItemAt(Row("FlowRate"))), "m3/h");
    // A String attribute carries no Units attribute, so its unit string is empty.
    EXPECT_EQ(list->GetUnitString(*list->ItemAt(Row("Service"))), "");
    // Every row, whichever case it came from, carries the OID 45 of the root element.
    for (int row = 0; row < list->RowCount(); ++row)
        EXPECT_EQ(list->ItemAt(row)->Data(), 45u);
}

TEST_F(AttributeTreeListTest, ColumnsAreNameUnitsOnePerCaseAndAFinalEmptyOne) {
    // Before any fill the column count is -1, which differs from a filled list with zero columns.
    EXPECT_EQ(list->ColumnCount(), -1);
    list->PopulateFromXml(nullptr, kThreeCases);

    // Two fixed columns, three cases and the trailing empty column make six; Start-up has no
    // attributes but still gets a column.
    ASSERT_EQ(list->ColumnCount(), 6);
    QStringList titles;
    QList<int> widths;
    for (int column = 0; column < list->ColumnCount(); ++column) {
        titles << list->Model().headerData(column, Qt::Horizontal).toString();
        widths << list->columnWidth(column);
    }
    EXPECT_EQ(titles, QStringList({"Attribute", "Units", "Design", "Operating", "Start-up", ""}));
    // The trailing column is expected at width 0, so it takes no room.
    EXPECT_EQ(widths, QList<int>({150, 75, 150, 150, 150, 0}));
    // CaseName is empty for the name, units and trailing columns and gives a case name only for
    // columns 2 to 4.
    EXPECT_EQ(list->CaseName(0), "");
    EXPECT_EQ(list->CaseName(1), "");
    EXPECT_EQ(list->CaseName(3), "Operating");
    EXPECT_EQ(list->CaseName(5), "");
    // These class details come from the root element's OID, Class, ClassDisplayName and View
    // attributes.
    EXPECT_EQ(list->TopOid(), 45);
    EXPECT_EQ(list->ClassName(), "CentrifugalPump");
    EXPECT_EQ(list->ClassDisplayName(), "Centrifugal Pump");
    EXPECT_EQ(list->ClassView(), "Process");
    // Only the governing case's header carries the icon.
    for (int column = 0; column < list->ColumnCount(); ++column)
        EXPECT_EQ(list->Model().headerData(column, Qt::Horizontal, Qt::DecorationRole).isValid(),
                  column == 3)
            << column;
}

TEST_F(AttributeTreeListTest, ARefillReplacesRowsAndColumns) {
    list->PopulateFromXml(nullptr, kThreeCases);
    // A second fill with the same reply must leave six columns and three rows, in both the list's
    // counts and the model, rather than doubling them.
    list->PopulateFromXml(nullptr, kThreeCases);
    EXPECT_EQ(list->ColumnCount(), 6);
    EXPECT_EQ(list->Model().columnCount(), 6);
    EXPECT_EQ(list->RowCount(), 3);
}

// One row of the hidden-cases table: the case elements placed inside a fixed root, whether the
// list is inside a view, the text the owner should get, and the case columns left shown.
struct HiddenCasesCase {
    const char* name;
    const char* cases;
    bool insideView;
    const char* hiddenText;
    QStringList columns;
};

class HiddenCasesTest : public AttributeTreeListTest,
                        public ::testing::WithParamInterface<HiddenCasesCase> {};

TEST_P(HiddenCasesTest, CasesThatDoNotApplyAreHiddenOnlyInsideAnAttributesView) {
    const std::string reply =
        std::string("<Attributes OID=\"45\" Class=\"Pump\">") + GetParam().cases + "</Attributes>";
    // Rebuilding the list with a null owner puts it outside an attributes view.
    if (!GetParam().insideView)
        list = std::make_unique<CAttributeTreeList>(Doc(), nullptr);
    list->PopulateFromXml(nullptr, reply);

    QStringList columns;
    // Columns 0, 1 and the last one are not cases, so only columns 2 to ColumnCount() - 2 are
    // collected.
    for (int column = 2; column < list->ColumnCount() - 1; ++column)
        columns << QString::fromStdString(list->CaseName(column));
    EXPECT_EQ(columns, GetParam().columns);
    if (GetParam().insideView) {
        EXPECT_EQ(owner.hiddenText, GetParam().hiddenText);
    } else {
        // Outside a view the owner must not be called at all, not even with an empty text.
        EXPECT_EQ(owner.hiddenTextCalls, 0);
    }
}

// ThreeHidden expects an empty Applicable attribute (Trip) to hide a case just as "False" does,
// with the names joined by " | " in reply order. NoneHidden expects the owner's text to stay
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenCasesTest,
    ::testing::Values(
        HiddenCasesCase{"OneHidden",
                        "<Case Name=\"Design\"/><Case Name=\"Upset\" Applicable=\"False\"/>",
                        true,
                        "Hidden non applicable cases are: Upset",
                        {"Design"}},
        HiddenCasesCase{"ThreeHidden",
                        "<Case Name=\"Design\"/><Case Name=\"Upset\" Applicable=\"False\"/>"
                        "<Case Name=\"Fire\" Applicable=\"False\"/>"
                        "<Case Name=\"Trip\" Applicable=\"\"/>",
                        true,
                        "Hidden non applicable cases are: Upset | Fire | Trip",
                        {"Design"}},
        HiddenCasesCase{"NoneHidden",
                        "<Case Name=\"Design\"/><Case Name=\"Operating\"/>",
                        true,
                        "",
                        {"Design", "Operating"}},
        HiddenCasesCase{"OutsideAView",
                        "<Case Name=\"Design\"/><Case Name=\"Upset\" Applicable=\"False\"/>"
                        "<Case Name=\"Fire\" Applicable=\"False\"/>",
                        false,
                        "",
                        {"Design", "Upset", "Fire"}}),
    test_support::CaseName());

TEST_F(AttributeTreeListTest, RowsFollowTheSortDirection) {
    const char* reply = R"(<Attributes OID="45"><Case Name="Design">
        <Attribute Name="Beta" DataType="String" Multiplicity="1" Data="b"/>
        <Attribute Name="Alpha" DataType="String" Multiplicity="1" Data="a"/>
        <Attribute Name="Gamma" DataType="String" Multiplicity="1" Data="c"/>
        </Case></Attributes>)";
    list->PopulateFromXml(nullptr, reply);
    EXPECT_EQ(RowTexts(), QStringList({"Alpha", "Beta", "Gamma"}));
    // The reply is filled again after SetSortDescending, and that fill must list Gamma first.
    list->SetSortDescending(true);
    list->PopulateFromXml(nullptr, reply);
    EXPECT_EQ(RowTexts(), QStringList({"Gamma", "Beta", "Alpha"}));
}

TEST_F(AttributeTreeListTest, ImagesFollowTheKindAndDeprecation) {
    list->PopulateFromXml(nullptr, R"(<Attributes OID="45"><Case Name="Design">
        <Attribute Name="a" DataType="Binary" Multiplicity="1" IsDeprecated="True"/>
        <Attribute Name="b" DataType="Object" Multiplicity="1" IsAssociation="False"/>
        <Attribute Name="c" DataType="Object" Multiplicity="1" Table="True" IsDeprecated="True"/>
        <Attribute Name="d" DataType="String" Multiplicity="1"/>
        <Attribute Name="e" DataType="Integer" Multiplicity="1" IsDeprecated="False"/>
        <Attribute Name="f" DataType="Real" Multiplicity="n" IsDeprecated="True"/>
        <Attribute Name="g" DataType="Boolean" Multiplicity="1"/>
        <Attribute Name="h" DataType="Date" Multiplicity="1" IsDeprecated="True"/>
        <Attribute Name="i" DataType="Enum" Multiplicity="1" IsDeprecated="True"/>
        <Attribute Name="j" DataType="Object" Multiplicity="n" IsAssociation="True"
         IsDeprecated="True"/>
        <Attribute Name="k" DataType="Object" Multiplicity="n" IsAssociation="True"/>
        </Case></Attributes>)");
    QList<int> images;
    QList<bool> expandable;
    for (int row = 0; row < list->RowCount(); ++row) {
        images << list->ItemAt(row)->Image();
        expandable << list->ItemAt(row)->HasChildren();
    }
    // Each deprecated row expects its non-deprecated image plus 10, for example the Real vector f
    // at 15 and the Date h at 17. The deprecated Binary a is the exception and stays at 0, while
    // the non-deprecated b and k keep 1 and 9.
    EXPECT_EQ(images, QList<int>({0, 1, 12, 3, 4, 15, 6, 17, 18, 19, 9}));
    // The object attribute, the table, the Real vector and both association vectors expect an
    // expander; the scalar values and the Binary do not.
    EXPECT_EQ(expandable, QList<bool>({false, true, true, false, false, true, false, false, false,
                                       true, true}));
    // Row b has no data in the reply, and its only child is a row titled "Dummy Item" rather than
    // content from the reply.
    const CTreeItem& object = *list->ItemAt(Row("b"));
    ASSERT_EQ(object.Children().size(), 1u);
    EXPECT_EQ(object.Children().front()->Text(), "Dummy Item");
}

TEST_F(AttributeTreeListTest, RowImagesAreDrawnAtBothSizesAndDeprecatedOnesDiffer) {
    const QList<QIcon>& icons = attribute_row_icons::All();
    ASSERT_EQ(icons.size(), attribute_row_icons::kCount);
    // Index 10 is left out of this loop; every other index must draw a pixmap and offer exactly
    // the 16 and 32 pixel sizes.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        EXPECT_FALSE(icons[index].pixmap(16).isNull()) << index;
        EXPECT_EQ(icons[index].availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}));
    }
    for (int kind = 1; kind <= 9; ++kind)
        EXPECT_NE(icons[kind].pixmap(16).toImage(), icons[kind + 10].pixmap(16).toImage()) << kind;
    EXPECT_FALSE(attribute_row_icons::GoverningCase().pixmap(16).isNull());
}

TEST_F(AttributeTreeListTest, AReplyWithAnotherRootShowsNothingAndSaysNothing) {
    list->PopulateFromXml(nullptr, kThreeCases);
    // A root other than Attributes clears what the earlier fill built and resets the column count
    // to -1.
    list->PopulateFromXml(nullptr, "<FolderContents OID=\"45\"><Case Name=\"Design\"/>"
                                   "</FolderContents>");
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->Model().columnCount(), 0);
    EXPECT_EQ(list->ColumnCount(), -1);
    // Text that is not XML also leaves the list empty, and neither bad reply may show an error or
    // a message to the user.
    list->PopulateFromXml(nullptr, "not xml at all");
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(ErrorsShown(), 0u);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(AttributeTreeListTest, FillsFromTheServersReplyForAPump) {
    // Populate fills the list from the demo server's reply for the named object, so the
    // expectations below follow the demo workspace data.
    Populate("P-101A");
    EXPECT_EQ(list->TopOid(), OidOf("P-101A"));
    EXPECT_EQ(list->ClassName(), "CentrifugalPump");
    // The demo's Upset case does not apply to this pump, so the owner is told it is hidden.
    EXPECT_EQ(owner.hiddenText, "Hidden non applicable cases are: Upset");
    EXPECT_EQ(list->CaseName(2), "Design");
    EXPECT_EQ(list->CaseName(3), "Operating");
    EXPECT_EQ(list->Model().index(Row("DesignPressure"), 1).data().toString(), "kPa g");
    EXPECT_FALSE(Shown("DesignPressure", "Design").isEmpty());
    // The object held in DrivenBy is shown by its name, M-101A.
    EXPECT_EQ(Shown("DrivenBy", "Design"), "M-101A");
}

} // namespace
