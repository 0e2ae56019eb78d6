/*
 * Tests how the folder list reads, defaults and saves its column settings through the fixture's
 * settings store. StoreColumn, WriteSetting and WriteSettingNumber seed numbered column entries.
 * CVXFolderListCtrl::PopulateColumns or CColumnStore::Load reads them back, and Stored and
 * EntryExists check what was written. The cases cover first-start defaults, the two ways a list
 * ends (a gap or an empty display name), unreadable and non-numeric values, and the escaped XML
 * column request built from the stored types. They also check how SaveData rewrites the entries
 * and how a failed write is reported.
 */
#include "platform/xml.h"
#include "tests/views/list/folder_list_fixture.h"
#include "views/folder/columns/column_store.h"
#include "views/folder/list/folder_list_ctrl.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

using list_tests::FolderListFixture;

// Plain fixture for the non-parameterised tests; all setup and the settings helpers come from
// FolderListFixture.
class ColumnSettingsTest : public FolderListFixture {};

// Collects the header text of every model column, the trailing empty one included, so a test can
// compare all headers in one vector.
std::vector<std::string> Headers(const CVXFolderListCtrl& list) {
    std::vector<std::string> headers;
    for (int column = 0; column < list.Model().columnCount(); ++column) {
        headers.push_back(list.HeaderText(column).toStdString());
    }
    return headers;
}

// Expected first-start state of one list: its configured headers and widths in order, without the
// trailing column, which the test appends itself.
struct DefaultsCase {
    ColumnList list;
    std::vector<std::string> headers;
    std::vector<int> widths;
};

class DefaultColumnsTest : public FolderListFixture,
                           public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(DefaultColumnsTest, FirstStartWritesAndShowsTheDefaultsAndTheTrailingColumn) {
    const DefaultsCase& expected = GetParam();
    // Guards the first-start precondition: no entry is stored yet, so whatever the list shows must
    // come from the defaults.
    ASSERT_FALSE(EntryExists(expected.list, 0));
    CVXFolderListCtrl list;
    list.PopulateColumns(expected.list);

    // Expected headers are the configured ones plus an empty trailing header after the last
    // configured column.
    std::vector<std::string> headers = expected.headers;
    headers.push_back("");
    EXPECT_EQ(Headers(list), headers);
    const int configured = static_cast<int>(expected.headers.size());
    EXPECT_EQ(list.ColumnCount(), configured + 1);
    for (int column = 0; column < configured; ++column) {
        EXPECT_EQ(list.columnWidth(column), expected.widths[static_cast<std::size_t>(column)]);
    }
    // The trailing column is expected at width 0.
    EXPECT_EQ(list.columnWidth(configured), 0);

    // The written entries must match DefaultColumns field for field; widths are compared as stored
    // text.
    const std::vector<ColumnDefinition>& defaults = DefaultColumns(expected.list);
    for (int index = 0; index < configured; ++index) {
        const ColumnDefinition& column = defaults[static_cast<std::size_t>(index)];
        EXPECT_EQ(Stored(expected.list, index, "DisplayName"), column.displayName);
        EXPECT_EQ(Stored(expected.list, index, "Type"), column.type);
        EXPECT_EQ(Stored(expected.list, index, "Width"), column.width);
    }
    // Only the configured entries are written, so the next index stays absent and ends the list on
    // the next read.
    EXPECT_FALSE(EntryExists(expected.list, configured));
}

// The last argument names each instance Folder or Pipe from its list. Folder expects seven
// configured columns and Pipe expects eight.
INSTANTIATE_TEST_SUITE_P(
    Lists, DefaultColumnsTest,
    ::testing::Values(DefaultsCase{ColumnList::Folder,
                                   {"Name", "Class", "OID", "In Scope", "Claim Status",
                                    "Claimed By", "Shared"},
                                   {130, 150, 60, 100, 120, 120, 100}},
                      DefaultsCase{ColumnList::Pipe,
                                   {"Order", "Type", "Name", "Class", "OID", "Nominal Bore",
                                    "Material Code", "Fluid Code"},
                                   {60, 60, 100, 100, 50, 80, 80, 80}}),
    [](const auto& test) { return test.param.list == ColumnList::Folder ? "Folder" : "Pipe"; });

// The request numbers columns from ColID 1 and sends each stored Type rather than its header. The
// Name column goes as DisplayName and Nominal Bore as NominalBore.
TEST_F(ColumnSettingsTest, TheDefaultRequestNamesTheStoredTypes) {
    CVXFolderListCtrl list;
    list.PopulatePipeColumns();
    EXPECT_EQ(list.ColumnRequest(),
              "<Columns><Column ColID=\"1\" Type=\"Order\"/><Column ColID=\"2\" Type=\"Type\"/>"
              "<Column ColID=\"3\" Type=\"DisplayName\"/><Column ColID=\"4\" Type=\"Class\"/>"
              "<Column ColID=\"5\" Type=\"OID\"/><Column ColID=\"6\" Type=\"NominalBore\"/>"
              "<Column ColID=\"7\" Type=\"MaterialCode\"/>"
              "<Column ColID=\"8\" Type=\"FluidCode\"/></Columns>");
}

// Entries 0, 1 and 3 exist but 2 does not, so reading stops at the gap and Hidden never appears.
// Two columns plus the trailing one give a count of 3.
TEST_F(ColumnSettingsTest, AGapEndsTheList) {
    StoreColumn(ColumnList::Folder, 0, {"Tag", "Name", "90", ""});
    StoreColumn(ColumnList::Folder, 1, {"Kind", "Class", "70", ""});
    StoreColumn(ColumnList::Folder, 3, {"Hidden", "OID", "50", ""});
    CVXFolderListCtrl list;
    list.PopulateColumns();
    EXPECT_EQ(Headers(list), (std::vector<std::string>{"Tag", "Kind", ""}));
    EXPECT_EQ(list.ColumnCount(), 3);
    // The width is read from the stored text "90".
    EXPECT_EQ(list.columnWidth(0), 90);
    EXPECT_EQ(list.ColumnRequest(), "<Columns><Column ColID=\"1\" Type=\"Name\"/>"
                                    "<Column ColID=\"2\" Type=\"Class\"/></Columns>");
}

// The second entry has an empty display name, so Load keeps only the first entry even though entry
// 2 is complete.
TEST_F(ColumnSettingsTest, AnEmptyDisplayNameEndsTheList) {
    StoreColumn(ColumnList::Folder, 0, {"Tag", "Name", "90", ""});
    StoreColumn(ColumnList::Folder, 1, {"", "Class", "70", ""});
    StoreColumn(ColumnList::Folder, 2, {"OID", "OID", "50", ""});
    EXPECT_EQ(CColumnStore(ColumnList::Folder).Load().size(), 1u);
}

TEST_F(ColumnSettingsTest, AnEmptyListKeyShowsNoColumns) {
    // Writing any value under the folder columns key creates the key without any numbered entries.
    ASSERT_EQ(WriteSetting(kFolderColumnsKey, "Note", "no columns"), S_OK);
    CVXFolderListCtrl list;
    list.PopulateColumns();
    // With the key present but empty, nothing is shown, not even the trailing column, and the
    // request holds no Column elements.
    EXPECT_EQ(list.ColumnCount(), 0);
    EXPECT_EQ(list.Model().columnCount(), 0);
    EXPECT_EQ(list.ColumnRequest(), "<Columns></Columns>");
    EXPECT_FALSE(EntryExists(ColumnList::Folder, 0)); // the key exists: no defaults
}

// A value of another type cannot be read as text: it counts as missing.
TEST_F(ColumnSettingsTest, AnUnreadableValueIsMissing) {
    StoreColumn(ColumnList::Folder, 0, {"Tag", "Name", "90", ""});
    StoreColumn(ColumnList::Folder, 1, {"Size", "Attribute", "80", "Attribute=\"Size\""});
    // Entry 0's Width becomes a number, so it loads as empty text and shows as width 0 instead of
    // 75.
    ASSERT_EQ(WriteSettingNumber(EntryKey(ColumnList::Folder, 0), "Width", 75), S_OK);
    ASSERT_EQ(WriteSettingNumber(EntryKey(ColumnList::Folder, 1), "AttribData", 3), S_OK);
    StoreColumn(ColumnList::Folder, 2, {"Gone", "OID", "50", ""});
    // A numeric DisplayName reads as empty, which ends the list at entry 2 just as an empty name
    // does.
    ASSERT_EQ(WriteSettingNumber(EntryKey(ColumnList::Folder, 2), "DisplayName", 1), S_OK);

    // The unreadable AttribData of entry 1 loads as an empty fourth field, while its readable
    // fields are kept.
    const std::vector<ColumnDefinition> columns = CColumnStore(ColumnList::Folder).Load();
    EXPECT_EQ(columns, (std::vector<ColumnDefinition>{{"Tag", "Name", "", ""},
                                                      {"Size", "Attribute", "80", ""}}));
    CVXFolderListCtrl list;
    list.PopulateColumns();
    EXPECT_EQ(list.columnWidth(0), 0);
}

// Worked cases for ColumnWidth on the stored Width text: "120px" gives 120 and " 75" gives 75.
// "abc", empty text and "-40" all give 0.
TEST_F(ColumnSettingsTest, AWidthThatIsNoNumberIsZero) {
    for (const auto& [text, width] : std::vector<std::pair<std::string, int>>{
             {"abc", 0}, {"", 0}, {"-40", 0}, {"120px", 120}, {" 75", 75}}) {
        EXPECT_EQ(ColumnWidth({"X", "Name", text, ""}), width) << text;
    }
}

// The stored type "attribute" goes out as "Attribute", followed by the attribute text that
// AttribDataFor built for the name.
TEST_F(ColumnSettingsTest, AnAttributeColumnCarriesItsStoredSelection) {
    StoreColumn(ColumnList::Folder, 0, {"Name", "DisplayName", "130", ""});
    StoreColumn(ColumnList::Folder, 1,
                {"Pressure", "attribute", "80", AttribDataFor("DesignPressure")});
    CVXFolderListCtrl list;
    list.PopulateColumns();
    EXPECT_EQ(list.ColumnRequest(),
              "<Columns><Column ColID=\"1\" Type=\"DisplayName\"/>"
              "<Column ColID=\"2\" Type=\"Attribute\" Attribute=\"DesignPressure\" "
              "Case=\"Design\" /></Columns>");

    // Parsing the request back shows the attribute and Case values land on the second Column
    // element.
    pugi::xml_document request;
    ASSERT_TRUE(platform::LoadXml(list.ColumnRequest(), request));
    pugi::xml_node column = request.document_element().child("Column").next_sibling("Column");
    EXPECT_STREQ(column.attribute("ColID").value(), "2");
    EXPECT_STREQ(column.attribute("Attribute").value(), "DesignPressure");
    EXPECT_STREQ(column.attribute("Case").value(), "Design");
}

// The stored types carry quotes, angle brackets and an ampersand. They must be escaped in the
// request so it still parses into two Column elements, and each Type reads back unchanged.
TEST_F(ColumnSettingsTest, ATypeCannotChangeTheShapeOfTheRequest) {
    StoreColumn(ColumnList::Folder, 0, {"Odd", "Name\" Extra=\"1\"/><Column Type=\"OID", "60", ""});
    StoreColumn(ColumnList::Folder, 1, {"Amp", "A & <B>", "60", ""});
    CVXFolderListCtrl list;
    list.PopulateColumns();
    pugi::xml_document request;
    ASSERT_TRUE(platform::LoadXml(list.ColumnRequest(), request)) << list.ColumnRequest();
    std::vector<std::string> types;
    for (pugi::xml_node column : request.document_element().children()) {
        // An Extra attribute here would mean the first type broke out of its quotes.
        EXPECT_FALSE(column.attribute("Extra"));
        types.push_back(column.attribute("Type").value());
    }
    EXPECT_EQ(types,
              (std::vector<std::string>{"Name\" Extra=\"1\"/><Column Type=\"OID", "A & <B>"}));
}

// AttributeNameOf reads the Attribute value out of AttribData text and undoes the escaping that
// AttribDataFor applied. An unclosed quote or empty text gives an empty name.
TEST_F(ColumnSettingsTest, AnAttributeNameIsEscapedAndReadBack) {
    const std::string name = "Size \"A\" & <B>";
    EXPECT_EQ(AttributeNameOf(AttribDataFor(name)), name);
    EXPECT_EQ(AttributeNameOf("Attribute=\"Plain\" Case=\"Design\""), "Plain");
    EXPECT_EQ(AttributeNameOf("Attribute=\"broken"), "");
    EXPECT_EQ(AttributeNameOf(""), "");
}

// When new settings keys cannot be created, the defaults are still shown: seven columns plus the
// trailing one, with Class at width 150. Nothing is stored and no error reaches the user.
TEST_F(ColumnSettingsTest, DefaultsThatCannotBeWrittenAreShownFromMemory) {
    RefuseNewSettingsKeys();
    CVXFolderListCtrl list;
    list.PopulateColumns();
    EXPECT_EQ(list.ColumnCount(), 8);
    EXPECT_EQ(list.HeaderText(0), "Name");
    EXPECT_EQ(list.columnWidth(1), 150);
    EXPECT_FALSE(EntryExists(ColumnList::Folder, 0));
    EXPECT_EQ(ErrorsShown(), 0u);
}

// Starts from the seven folder defaults, drops Shared, clears the first width and replaces the
// second column with an attribute column.
TEST_F(ColumnSettingsTest, SaveDataRewritesTheEntriesAndEndsTheList) {
    CColumnStore store(ColumnList::Folder);
    std::vector<ColumnDefinition> columns = store.Load();
    ASSERT_EQ(columns.size(), 7u);
    columns.pop_back();
    columns[0].width = "";
    columns[1] = {"Pressure", "Attribute", "", AttribDataFor("DesignPressure")};
    ASSERT_EQ(store.SaveData(columns), S_OK);

    // The cleared width is stored as "100", not as empty text and not as the default 130.
    EXPECT_EQ(Stored(ColumnList::Folder, 0, "Width"), "100");
    EXPECT_EQ(Stored(ColumnList::Folder, 1, "DisplayName"), "Pressure");
    EXPECT_EQ(Stored(ColumnList::Folder, 1, "AttribData"), AttribDataFor("DesignPressure"));
    EXPECT_EQ(Stored(ColumnList::Folder, 5, "DisplayName"), "Claimed By");
    // The list of six saved entries must end at index 6, where the dropped column used to be.
    EXPECT_FALSE(EntryExists(ColumnList::Folder, 6));

    CVXFolderListCtrl list;
    list.PopulateColumns();
    // Six saved columns plus the trailing one.
    EXPECT_EQ(list.ColumnCount(), 7);
    EXPECT_EQ(list.HeaderText(5), "Claimed By");
    EXPECT_EQ(list.HeaderText(6), "");
}

TEST_F(ColumnSettingsTest, AFailedSaveIsShownAndKeepsTheOldList) {
    CColumnStore store(ColumnList::Pipe);
    std::vector<ColumnDefinition> columns = store.Load();
    // Refusing keys only after Load lets the first Load write the pipe defaults, so it is the save
    // that fails.
    RefuseNewSettingsKeys();
    columns.pop_back();
    // The user sees exactly one error that contains the message and the PipePageColumns key. The
    // stored list still loads with all eight pipe columns.
    EXPECT_TRUE(Failed(store.SaveData(columns)));
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("Cannot write the column settings"), std::string::npos)
        << ShownErrors();
    EXPECT_NE(ShownErrors().find("PipePageColumns"), std::string::npos) << ShownErrors();
    EXPECT_EQ(store.Load().size(), 8u);
}

} // namespace
