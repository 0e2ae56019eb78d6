// The folder contents reply, byte for byte. The reply is written as text, without a
// document; the expected reply here is a pugixml document of what each test set up, saved
// compact (format_raw, no declaration), so any difference in escaping or shape shows.

#include "tests/support/case_name.h"
#include "tests/workspace_services/folder_services_fixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

using namespace workspace_server;

namespace {

// One expected Value. The constructor is implicit, so a braced string such as {""} makes an empty
// String cell; units, prefix and postfix stay empty unless set, and are then left out of the
// element.
struct ExpectedCell {
    ExpectedCell(std::string cellData, std::string type = "String")
        : data(std::move(cellData)), dataType(std::move(type)) {}

    std::string data;
    std::string dataType;
    std::string units;
    std::string prefix;
    std::string postfix;
};

// One expected Object element; DataType defaults to Object, and checkedOutBy is written only when
// it is not empty.
struct ExpectedObject {
    Oid oid = 0;
    std::string className;
    std::string name;
    std::string dataType = "Object";
    std::string checkedOutBy;
    std::vector<ExpectedCell> cells;
};

// Adds the attribute only for a non-empty value, matching a reply that leaves such attributes out
// instead of writing them empty.
void SetIfAny(pugi::xml_node node, const char* name, const std::string& value) {
    if (!value.empty()) {
        node.append_attribute(name).set_value(value.c_str());
    }
}

// Attributes are appended in the order the reply is expected to write them, since the comparison
// is byte for byte; IsShared and EBSorSBS are "False" for every object these tests build.
void AppendObject(pugi::xml_node objects, const ExpectedObject& expected) {
    pugi::xml_node object = objects.append_child("Object");
    object.append_attribute("OID").set_value(expected.oid);
    object.append_attribute("Class").set_value(expected.className.c_str());
    object.append_attribute("Name").set_value(expected.name.c_str());
    object.append_attribute("IsShared").set_value("False");
    object.append_attribute("EBSorSBS").set_value("False");
    object.append_attribute("DataType").set_value(expected.dataType.c_str());
    SetIfAny(object, "CheckedOutBy", expected.checkedOutBy);
    pugi::xml_node values = object.append_child("Values");
    for (const ExpectedCell& expectedCell : expected.cells) {
        pugi::xml_node cell = values.append_child("Value");
        cell.append_attribute("Data").set_value(expectedCell.data.c_str());
        cell.append_attribute("DataType").set_value(expectedCell.dataType.c_str());
        SetIfAny(cell, "Units", expectedCell.units);
        SetIfAny(cell, "Prefix", expectedCell.prefix);
        SetIfAny(cell, "Postfix", expectedCell.postfix);
    }
}

// The reply a document of these objects saves to.
std::string DocumentReply(const std::vector<ExpectedObject>& objects) {
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("FolderContents").append_child("Objects");
    for (const ExpectedObject& object : objects) {
        AppendObject(list, object);
    }
    // A writer that gathers pugixml's output into a string; save may call write several times, so
    // each piece is appended.
    struct Collect : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
    } collect;
    // Raw format with no declaration gives one line with no whitespace between elements, and
    // pugixml's own escaping is what the service's text must match.
    document.save(collect, "", pugi::format_raw | pugi::format_no_declaration);
    return collect.text;
}

// Fixed fields, attribute columns with and without values, an unknown column type, an
// unknown case and an attribute the class lacks.
constexpr const char* kColumns =
    "<Columns><Column ColID=\"1\" Type=\"DisplayName\"/><Column ColID=\"2\" Type=\"Class\"/>"
    "<Column ColID=\"3\" Type=\"OID\"/><Column ColID=\"4\" Type=\"Claimed By\"/>"
    "<Column ColID=\"5\" Type=\"Attribute\" Attribute=\"Service\" Case=\"Design\"/>"
    "<Column ColID=\"6\" Type=\"Attribute\" Attribute=\"Weight\" Case=\"Design\"/>"
    "<Column ColID=\"7\" Type=\"Colour\"/>"
    "<Column ColID=\"8\" Type=\"Attribute\" Attribute=\"Weight\" Case=\"No Such Case\"/>"
    "<Column ColID=\"9\" Type=\"Attribute\" Attribute=\"NoSuchAttribute\" Case=\"Design\"/>"
    "</Columns>";

class FolderContentsTextTest : public test_support::FolderServicesFixture {
protected:
    // Returns the raw reply text for exact comparison rather than a parsed document; filter names
    // a saved filter.
    std::string Reply(Oid folder, const std::string& columns, const std::string& filter = "") {
        std::string reply;
        EXPECT_EQ(services->GetFolderContents(workspace, folder, columns, filter, reply), S_OK)
            << LastError();
        return reply;
    }

    CaseId Design() { return Store().Cases().Get("Design").id; }

    // The fixed cells every object of the reply starts with.
    static std::vector<ExpectedCell> FixedCells(Oid oid, const std::string& className,
                                                const std::string& name) {
        // The four fixed columns of kColumns: name, class, OID as Integer, and an empty Claimed
        // By, since none of these objects is claimed.
        return {{name}, {className}, {std::to_string(oid), "Integer"}, {""}};
    }

    // A drum whose name, service and weight's descriptive text are all `text`.
    ExpectedObject MakeDrum(const std::string& text, Oid folder) {
        Oid oid = Make("Drum", text, {folder});
        // An empty text sets no Service value; the Service cell is empty then, matching the
        // expected {text}.
        if (!text.empty()) {
            Store().Attributes().Set({oid, "Service", Design()}, AttributeValue::Text(text),
                                     Author());
        }
        AttributeValue weight = AttributeValue::Real(12.5, "kg");
        weight.prefix = text;
        weight.postfix = text;
        Store().Attributes().Set({oid, "Weight", Design()}, weight, Author());

        // After the fixed cells come Service and Weight, then empty cells for the unknown type,
        // the unknown case and the missing attribute.
        ExpectedObject expected{oid, "Drum", text, "Object", "", FixedCells(oid, "Drum", text)};
        ExpectedCell weightCell("12.5", "Real");
        weightCell.units = "kg";
        weightCell.prefix = weightCell.postfix = text;
        expected.cells.insert(expected.cells.end(), {{text}, weightCell, {""}, {""}, {""}});
        return expected;
    }

    // An object without any value filed in the folder, as the reply shows it.
    ExpectedObject Bare(Oid oid, Oid folder, const std::string& dataType = "Object") {
        ObjectRecord record = Store().Objects().Get(oid);
        Store().Folders().Add(folder, oid);
        std::vector<ExpectedCell> cells = FixedCells(oid, record.className, record.name);
        // Five empty String cells for columns 5 to 9, since a bare object has neither Service nor
        // Weight.
        cells.insert(cells.end(), 5, ExpectedCell(""));
        return {oid, record.className, record.name, dataType, "", cells};
    }
    ExpectedObject MakeBareDrum(const std::string& name, Oid folder) {
        // The drum is made outside any folder and filed by Bare, so it comes after the members
        // already there.
        return Bare(Make("Drum", name, {}), folder);
    }
};

// The name labels the instantiation; the text is the value under test.
struct HostileCase {
    const char* name;
    std::string text;
};

// Makes gtest print only the case name, not long or control-character text.
void PrintTo(const HostileCase& hostile, std::ostream* os) {
    *os << hostile.name;
}

class FolderContentsHostileText : public FolderContentsTextTest,
                                  public testing::WithParamInterface<HostileCase> {};

// The same text whether the members come from a folder or from a saved filter's list.
TEST_P(FolderContentsHostileText, IsWhatTheDocumentSaved) {
    const std::string& text = GetParam().text;
    Oid folder = Make("Folder", "Hostile " + std::string(GetParam().name), {Root()});
    ExpectedObject hostile = MakeDrum(text, folder);
    ExpectedObject bare = MakeBareDrum("V-bare", folder);
    // The hostile drum is made first, so it precedes the bare drum in the folder's order.
    EXPECT_EQ(Reply(folder, kColumns), DocumentReply({hostile, bare}));

    // A marker unique to each case, stored in ExternalId, makes a saved filter that matches only
    // the hostile drum; asking folder 0 with that filter must then list just that object, written
    // the same way.
    const std::string marker = "listed-" + std::string(GetParam().name);
    Store().Attributes().Set({hostile.oid, "ExternalId", Design()}, AttributeValue::Text(marker),
                             Author());
    Store().SavedFilters().Create(
        {marker, marker, "Drum", {{"ExternalId", "Design", SavedFilterOperator::Equals, marker}}});
    EXPECT_EQ(Reply(0, kColumns, marker), DocumentReply({hostile}));
}

// Each case exercises one escaping path: both quote kinds, an ampersand beside text that already
// looks like an entity, brackets, forged closing markup, tabs and line breaks, control characters,
// multibyte UTF-8, and 3000 characters ending in an ampersand.
INSTANTIATE_TEST_SUITE_P(
    Values, FolderContentsHostileText,
    testing::Values(HostileCase{"Empty", ""}, HostileCase{"DoubleQuotes", "say \"no\""},
                    HostileCase{"SingleQuotes", "o'Brien's"},
                    HostileCase{"Ampersand", "R&D &amp; more"},
                    HostileCase{"AngleBrackets", "<b>bold</b> > 2"},
                    HostileCase{"ForgedMarkup", "\"/><Object OID=\"1\" Name=\"forged"},
                    HostileCase{"TabsAndNewlines", "line 1\nline 2\r\n\tindented"},
                    HostileCase{"ControlCharacters", "bell\x07 escape\x1b unit\x1f delete\x7f"},
                    HostileCase{"Utf8", "Pumpe \xc3\xbc\xe2\x82\xac \xf0\x9f\x94\xa7"},
                    HostileCase{"Long", std::string(3000, 'x') + "&"}),
    test_support::CaseName{});

TEST_F(FolderContentsTextTest, ACheckedOutFileNamesItsHolder) {
    Oid folder = Make("Folder", "Checked Out", {Root()});
    // Moves the demo file into this folder with kind File; the holder name contains a quote, an
    // ampersand, brackets, double quotes and a tab, which must be escaped exactly as pugixml
    // writes them.
    ExpectedObject checkedOut = Bare(OidOf("Plot Plan.dwg"), folder, "File");
    ExpectedObject bare = MakeBareDrum("V-<next>", folder);
    checkedOut.checkedOutBy = "o'brien & <co> \"x\"\t";
    Store().Files().CheckOut(checkedOut.oid, checkedOut.checkedOutBy, "/tmp/working copy");
    EXPECT_EQ(Reply(folder, kColumns), DocumentReply({checkedOut, bare}));
}

TEST_F(FolderContentsTextTest, AnEmptyFolderAndAnEmptyColumnRequest) {
    Oid folder = Make("Folder", "Empty", {Root()});
    // An empty folder still gives a FolderContents root with an empty Objects element.
    EXPECT_EQ(Reply(folder, kColumns), DocumentReply({}));
    ExpectedObject bare = MakeBareDrum("V-1", folder);
    // With an empty request each Values element has no children, so the expected cells are
    // cleared.
    bare.cells.clear();
    EXPECT_EQ(Reply(folder, ""), DocumentReply({bare}));
}

} // namespace
