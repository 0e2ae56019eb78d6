/*
 * Tests CComponentLists, which keeps UO components and display components in two item models with
 * each mapping shown as a child row under its display component, and the component_mappings
 * functions that write those lists as an XML record or parse them from a server reply. Before each
 * test the fixture fills the lists from a small demo set, and a QAbstractItemModelTester watches
 * each model throughout, so any inconsistent model change made by a call under test fails that
 * test. The later tests build indexes into the display model and check the mappings that Current
 * reports back.
 */
#include "dialogs/reference/component_lists.h"
#include "dialogs/reference/component_mappings.h"
#include "foundation/com_exception.h"
#include "tests/support/case_name.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Three UO components, two display components and two maps, both to "Light Ends". "Water" is in
// both lists but unmapped, which gives AutoMap exactly one equal-name pair to find.
ComponentMappings Demo() {
    ComponentMappings mappings;
    mappings.uoComponents = {"Methane", "Ethane", "Water"};
    mappings.displayComponents = {"Light Ends", "Water"};
    mappings.maps = {{"Methane", "Light Ends"}, {"Ethane", "Light Ends"}};
    return mappings;
}

class ComponentListsTest : public testing::Test {
protected:
    // The testers are members constructed before SetUp runs, so they already observe this first
    // Fill.
    void SetUp() override { lists.Fill(Demo()); }

    // A top-level index in the display model, that is, a display component row rather than a
    // mapping.
    QModelIndex Display(int row) { return lists.DisplayComponents()->index(row, 0); }

    // Members are initialized in declaration order, so lists must stay above the testers that take
    // its model pointers.
    CComponentLists lists{QIcon(), QIcon()};
    QAbstractItemModelTester uoTester{lists.UOComponents()};
    QAbstractItemModelTester displayTester{lists.DisplayComponents()};
};

// The record writes every UO component, then every display component, then every map, each group
// in list order.
TEST_F(ComponentListsTest, TheRecordIsBuiltFromTheListsInTheirOrder) {
    EXPECT_EQ(component_mappings::Record(lists.Current()),
              "<Mapping><UOComponent>Methane</UOComponent><UOComponent>Ethane</UOComponent>"
              "<UOComponent>Water</UOComponent><DisplayComponent>Light Ends</DisplayComponent>"
              "<DisplayComponent>Water</DisplayComponent>"
              "<Map UOName=\"Methane\" DPName=\"Light Ends\"/>"
              "<Map UOName=\"Ethane\" DPName=\"Light Ends\"/></Mapping>");
}

// The "<" and "&" of the typed name are escaped in element text while the quotes stay as typed, so
// the name cannot open or close an element.
TEST_F(ComponentListsTest, NamesTypedByUsersDoNotChangeTheRecordsShape) {
    lists.AddUOComponent("A<B & \"C\"");
    std::string text = component_mappings::Record(lists.Current());
    EXPECT_NE(text.find("<UOComponent>A&lt;B &amp; \"C\"</UOComponent>"), std::string::npos)
        << text;
}

// "Heavy Ends" is not a display component, so Fill drops that map and the maps equal Demo's two.
TEST_F(ComponentListsTest, AMappingNamingNoDisplayComponentAddsNothing) {
    ComponentMappings mappings = Demo();
    mappings.maps.push_back({"Water", "Heavy Ends"});
    lists.Fill(mappings);
    EXPECT_EQ(lists.Current().maps, Demo().maps);
}

// With "Water" gone from the display list, no UO name equals a display name, so AutoMap touches no
// row.
TEST_F(ComponentListsTest, AutoMapWithNoEqualNamesChangesNothing) {
    ComponentMappings mappings = Demo();
    mappings.displayComponents = {"Light Ends"};
    lists.Fill(mappings);
    EXPECT_TRUE(lists.AutoMap().empty());
    EXPECT_EQ(lists.Current().maps, mappings.maps);
}

// AutoMap returns the display rows it gave mappings: "Water" is display row 1, and its map is
// appended after the existing two. A second call finds Water→Water already present and adds
// nothing.
TEST_F(ComponentListsTest, AutoMapMapsEqualNamesOnce) {
    std::vector<QModelIndex> touched = lists.AutoMap();
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched.front(), Display(1));
    std::vector<ComponentMap> expected = Demo().maps;
    expected.push_back({"Water", "Water"});
    EXPECT_EQ(lists.Current().maps, expected);
    EXPECT_TRUE(lists.AutoMap().empty()) << "a second AutoMap repeats no mapping";
    EXPECT_EQ(lists.Current().maps, expected);
}

struct RemoveCase {
    const char* name;
    // Otherwise row is a mapping's child row under display row parentRow.
    int parentRow; // -1: the display component itself
    int row;
    // The maps expected to remain after the removal.
    std::vector<ComponentMap> left;
};

class RemoveMappingTest : public ComponentListsTest,
                          public testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveMappingTest, RemovesWhatIsSelected) {
    const RemoveCase& test = GetParam();
    // A negative parentRow selects a display row itself; otherwise the index is the mapping child
    // under that display row.
    QModelIndex index =
        test.parentRow < 0 ? Display(test.row)
                           : lists.DisplayComponents()->index(test.row, 0, Display(test.parentRow));
    lists.RemoveMapping(index);
    EXPECT_EQ(lists.Current().maps, test.left);
    EXPECT_EQ(lists.Current().displayComponents, Demo().displayComponents)
        << "no display component goes";
}

// OneMapping removes child row 1 under "Light Ends" (Ethane), leaving Methane. Selecting display
// row 0 removes both of its mappings. Display row 1 ("Water") has none, so all maps stay.
INSTANTIATE_TEST_SUITE_P(
    Selections, RemoveMappingTest,
    testing::Values(RemoveCase{"OneMapping", 0, 1, {{"Methane", "Light Ends"}}},
                    RemoveCase{"AllMappingsOfADisplayComponent", -1, 0, {}},
                    RemoveCase{"DisplayComponentWithoutMappings", -1, 1, Demo().maps}),
    test_support::CaseName());

TEST_F(ComponentListsTest, MappingNeedsADisplayComponent) {
    // The target here is a mapping row (Methane→Light Ends), so Map adds nothing; the next call
    // targets the "Water" display row and adds Water→Water.
    lists.Map(lists.DisplayComponents()->index(0, 0, Display(0)), {"Water"});
    lists.Map(Display(1), {"Water"});
    std::vector<ComponentMap> expected = Demo().maps;
    expected.push_back({"Water", "Water"});
    EXPECT_EQ(lists.Current().maps, expected) << "a mapping row takes no children";
    // The new mapping appears as child row 0 under "Water". HasDisplayComponent ignores letter
    // case but needs the whole name, so the prefix "Wate" fails.
    EXPECT_TRUE(CComponentLists::IsMapping(lists.DisplayComponents()->index(0, 0, Display(1))));
    EXPECT_TRUE(lists.HasDisplayComponent("Water"));
    EXPECT_TRUE(lists.HasDisplayComponent("water")) << "the server holds names equal in any case";
    EXPECT_FALSE(lists.HasDisplayComponent("Wate"));
}

struct ReplyCase {
    const char* name;
    const char* reply;
    bool rightRoot;
    // Expected sizes of the parsed UO list, display list and maps.
    std::size_t uo, display, maps;
    bool modify;
};

class MappingReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(MappingReplyTest, Parses) {
    VXComException scope("MappingReplyTest");
    // The flag starts as the opposite of the expected value, so the check proves Parse writes it
    // rather than leaving it unchanged.
    bool rightRoot = !GetParam().rightRoot;
    ComponentMappings parsed = component_mappings::Parse(GetParam().reply, rightRoot, scope);
    EXPECT_EQ(rightRoot, GetParam().rightRoot);
    EXPECT_EQ(parsed.uoComponents.size(), GetParam().uo);
    EXPECT_EQ(parsed.displayComponents.size(), GetParam().display);
    EXPECT_EQ(parsed.maps.size(), GetParam().maps);
    EXPECT_EQ(parsed.modifyComponents, GetParam().modify);
}

// ChildrenInAnyOrder reads the root's sections out of order and skips the unknown Other element,
// counting 2 UO, 1 display and 1 map whatever the entry tags (U, D, M). A wrong root yields
// rightRoot false and empty lists even with a UO section inside, and an empty reply does the same
// without throwing.
INSTANTIATE_TEST_SUITE_P(
    Replies, MappingReplyTest,
    testing::Values(
        ReplyCase{
            "ChildrenInAnyOrder",
            R"(<ComponentMappings ModifyComponents="True"><Mapping><M UOName="a" DPName="b"/>)"
            R"(</Mapping><Other/><DPComponents><D DPComponentName="b" IsExtension="True"/>)"
            R"(</DPComponents><UOComponents><U UOComponentName="a"/><U UOComponentName="c"/>)"
            R"(</UOComponents></ComponentMappings>)",
            true, 2, 1, 1, true},
        ReplyCase{"NotModifiable", R"(<ComponentMappings ModifyComponents="False"/>)", true, 0, 0,
                  0, false},
        ReplyCase{"WrongRoot",
                  R"(<OpenEnumerations ModifyComponents="True"><UOComponents>)"
                  R"(<U UOComponentName="a"/></UOComponents></OpenEnumerations>)",
                  false, 0, 0, 0, false},
        ReplyCase{"EmptyReply", "", false, 0, 0, 0, false}),
    test_support::CaseName());

TEST(MappingReplyFailureTest, TextThatIsNotXmlFails) {
    VXComException scope("MappingReplyFailureTest");
    bool rightRoot = true;
    // An unclosed root element is not well-formed XML, and Parse throws VXComException instead of
    // returning empty lists.
    EXPECT_THROW(component_mappings::Parse("<ComponentMappings>", rightRoot, scope),
                 VXComException);
    platform::GetErrorInfo();
}

} // namespace
