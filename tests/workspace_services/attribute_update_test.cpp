/*
 * Exercises the attribute update service through the fixture's Set, which takes an Attributes XML
 * message and returns an HRESULT. Each result is checked twice: once by reading the store directly
 * (Stored, GetVector, Objects, Tables, History) and once by reading the service's own reply
 * (Attributes, AttributeOf, DataOf). Three helpers build the message shapes the tests send: a
 * rename request with a String child, an in-place update with no Case element, and an update
 * wrapped in a named Case. The tests cover renames, case choice, unit conversion, vector and table
 * writes, clearing, type checks, malformed input, history rows and a closed workspace. Several of
 * them check that a failing message leaves both the values and the history count as they were.
 */
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/variant.h"
#include "tests/workspace_services/attribute_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

using namespace attribute_test;
using workspace_server::AttributeValue;
using workspace_server::ValueKey;

namespace {

// The rename request as the document builds it: fixed lines, then Data and IsSet set on
// the String element through the DOM.
std::string RenameRequest(Oid oid, const std::string& name) {
    // The name is not spliced into this text. It goes in through the DOM below, so the serializer
    // escapes quotes, ampersands and angle brackets, which lets NamesAreStoredVerbatim send
    // markup-like names. The Case element names Design, but RenameWorksWhateverCaseTheMessageNames
    // shows the rename applies whatever case is named.
    std::string text = "<?xml version=\"1.0\"?>" +
                       platform::Format("<Attributes OID = \"%d\" ClassView=\"\" >", oid) +
                       "<Case Name = \"Design\" Local = \"False\">"
                       "<Attribute Name = \"DisplayName\" DataType = \"String\" "
                       "Multiplicity=\"1\">"
                       "<String />"
                       "</Attribute>"
                       "</Case>"
                       "</Attributes>";
    pugi::xml_document document;
    // This is EXPECT rather than ASSERT because a fatal gtest assertion cannot be used in a
    // function that returns a value. A load failure still marks the test failed.
    EXPECT_TRUE(platform::LoadXml(text, document));
    // Walks Attributes, then Case, then Attribute, then String. It relies on the element order of
    // the fixed text above.
    pugi::xml_node value = document.document_element().first_child().first_child().first_child();
    value.append_attribute("Data") = name.c_str();
    // An empty name is sent as IsSet "0" with empty Data, which EmptyNameClearsIt expects to clear
    // the name to an empty string.
    value.append_attribute("IsSet") = name.empty() ? "0" : "1";
    return platform::XmlToString(document);
}

// The in-place update: the cell's element wrapped in an Attributes tag, no case named.
std::string InPlace(Oid oid, const std::string& element, const std::string& classView = "") {
    return "<?xml version=\"1.0\"?>" +
           platform::Format("<Attributes OID = \"%d\" ClassView=\"%s\" >", oid, classView.c_str()) +
           element + "</Attributes>";
}

// The properties dialog's update: the element in a Case element.
std::string InCase(Oid oid, const std::string& caseName, const std::string& element) {
    // Unlike InPlace, the case name goes through EscapeXmlAttribute, so names with quotes or
    // ampersands stay well-formed. The element itself is still inserted as raw XML.
    return "<?xml version=\"1.0\"?>" +
           platform::Format("<Attributes OID=\"%d\" ClassView=\"\">", oid) + "<Case Name =\"" +
           platform::EscapeXmlAttribute(caseName) + "\">" + element + "</Case></Attributes>";
}

} // namespace

// Adds one lookup that reads a value straight from the store rather than from the reply XML, so
// tests can check the stored data, unit, prefix and substitution exactly as kept.
class AttributeUpdateTest : public AttributeServicesFixture {
protected:
    std::optional<AttributeValue> Stored(Oid oid, const std::string& attribute,
                                         const std::string& caseName,
                                         std::optional<int> index = {}) {
        // The case is looked up by name. index stays empty for a single value and is set for one
        // element of a vector. An empty result means nothing is stored under that key, which
        // IsSetZeroClears relies on.
        return Store().Attributes().Get(ValueKey(oid, attribute, CaseIdOf(caseName), index));
    }
};

// The message names only Design, yet the object's name and the DisplayName value in both Operating
// and Start-up follow the rename.
TEST_F(AttributeUpdateTest, RenameRequestRenamesTheObjectInEveryCase) {
    Oid pump = OidOf("P-101A");
    ASSERT_EQ(Set(RenameRequest(pump, "P-101A (relocated)")), S_OK) << LastError();
    EXPECT_EQ(Store().Objects().Get(pump).name, "P-101A (relocated)");
    EXPECT_EQ(DataOf(pump, "Operating", "DisplayName"), "P-101A (relocated)");
    EXPECT_EQ(DataOf(pump, "Start-up", "DisplayName"), "P-101A (relocated)");
}

TEST_F(AttributeUpdateTest, RenameWorksWhateverCaseTheMessageNames) {
    Oid pump = OidOf("P-101A");
    // Renaming Design to Basis leaves the message naming a case that no longer exists, yet the
    // rename still succeeds.
    Store().Cases().Rename(CaseIdOf("Design"), "Basis");
    ASSERT_EQ(Set(RenameRequest(pump, "P-101Z")), S_OK) << LastError();
    EXPECT_EQ(Store().Objects().Get(pump).name, "P-101Z");
}

TEST_F(AttributeUpdateTest, ARenameWithoutDataTypeStillRenames) {
    // The value child alone says which value it is; it must not read as an emptied name.
    Oid pump = OidOf("P-101A");
    // The Attribute has no DataType, no Multiplicity and no Case element. The String child with
    // IsSet "1" alone must be read as the new name.
    ASSERT_EQ(Set(platform::Format("<Attributes OID=\"%d\"><Attribute Name=\"DisplayName\">"
                                   "<String Data=\"P-101W\" IsSet=\"1\"/></Attribute>"
                                   "</Attributes>",
                                   pump)),
              S_OK)
        << LastError();
    EXPECT_EQ(Store().Objects().Get(pump).name, "P-101W");
}

TEST_F(AttributeUpdateTest, EmptyNameClearsIt) {
    Oid pump = OidOf("P-101A");
    ASSERT_EQ(Set(RenameRequest(pump, "")), S_OK) << LastError();
    EXPECT_EQ(Store().Objects().Get(pump).name, "");
}

TEST_F(AttributeUpdateTest, NamesAreStoredVerbatim) {
    Oid pump = OidOf("P-101A");
    // Each name mixes quotes, SQL-like punctuation, markup, escaped entities, non-ASCII text or a
    // tab. Each must come back unchanged both as the object name and as the Design DisplayName.
    for (const std::string name :
         {"'); DROP TABLE objects; --", "<b>\"&amp;\"</b>", "Pumpe für Säure — 泵", "a\tb"}) {
        ASSERT_EQ(Set(RenameRequest(pump, name)), S_OK) << LastError();
        EXPECT_EQ(Store().Objects().Get(pump).name, name);
        EXPECT_EQ(DataOf(pump, "Design", "DisplayName"), name);
    }
    // The object table still holds more than 100 objects after every one of these names was
    // written.
    EXPECT_GT(Store().Objects().Count(), 100);
}

TEST_F(AttributeUpdateTest, InPlaceUpdateChangesTheGoverningCase) {
    // P-101A is governed by Operating.
    Oid pump = OidOf("P-101A");
    // Extra display attributes (View, ParentView, empty Postfix and Substitution) are accepted.
    // Prefix is kept apart from Data and comes back unchanged in the reply.
    ASSERT_EQ(Set(InPlace(pump, "<Attribute Name=\"FlowRate\" DataType=\"Real\" Multiplicity=\"1\" "
                                "IsSet=\"1\" Data=\"48.5\" Units=\"m3/h\" Prefix=\"approx\" "
                                "Postfix=\"\" Substitution=\"\" View=\"\" ParentView=\"\"/>")),
              S_OK)
        << LastError();
    EXPECT_EQ(Stored(pump, "FlowRate", "Operating")->data, "48.5");
    EXPECT_EQ(Stored(pump, "FlowRate", "Operating")->prefix, "approx");
    auto reply = Attributes(pump);
    // Read through the service's reply rather than the store, so this checks what a client sees.
    pugi::xml_node flow = AttributeOf(*reply, "Operating", "FlowRate");
    EXPECT_STREQ(flow.attribute("Data").value(), "48.5");
    EXPECT_STREQ(flow.attribute("Prefix").value(), "approx");
    EXPECT_STREQ(flow.attribute("Postfix").value(), "");
    // The Design value of 55 is untouched, because only the governing case was written.
    EXPECT_EQ(DataOf(pump, "Design", "FlowRate"), "55");

    // T-101 chose none: the workspace's default case.
    Oid tank = OidOf("T-101");
    ASSERT_EQ(Set(InPlace(tank, "<Attribute Name=\"Service\" DataType=\"String\" "
                                "Multiplicity=\"1\" IsSet=\"1\" Data=\"Crude Storage\"/>")),
              S_OK)
        << LastError();
    // With no governing case and no Case element, the write lands in Design.
    EXPECT_EQ(Stored(tank, "Service", "Design")->data, "Crude Storage");
}

TEST_F(AttributeUpdateTest, CaseElementChoosesTheCase) {
    Oid pump = OidOf("P-101A");
    ASSERT_EQ(Set(InCase(pump, "Start-up",
                         "<Attribute Name=\"Service\" DataType=\"String\" Multiplicity=\"1\" "
                         "IsSet=\"1\" Data=\"Start-up duty\"/>")),
              S_OK)
        << LastError();
    EXPECT_EQ(Stored(pump, "Service", "Start-up")->data, "Start-up duty");
    // Design keeps its own Service value, so a case-named write touches that case only.
    EXPECT_EQ(Stored(pump, "Service", "Design")->data, "Feed Pump");
    // Case names compare without regard to letter case.
    ASSERT_EQ(Set(InCase(pump, "START-UP",
                         "<Attribute Name=\"Service\" DataType=\"String\" Data=\"Again\"/>")),
              S_OK)
        << LastError();
    // Matched to Start-up despite the spelling "START-UP", and the update succeeds without
    // Multiplicity or IsSet.
    EXPECT_EQ(Stored(pump, "Service", "Start-up")->data, "Again");
}

TEST_F(AttributeUpdateTest, RealGivenInOtherUnitsIsKeptInTheStoredUnit) {
    Oid pump = OidOf("P-101A");
    // Sent as 400 psig, while the attribute's stored unit is kPag, so the stored number is a
    // converted one.
    ASSERT_EQ(Set(InCase(pump, "Design",
                         "<Attribute Name=\"DesignPressure\" DataType=\"Real\" Multiplicity=\"1\" "
                         "IsSet=\"1\" Data=\"400\" Units=\"psig\" Prefix=\"\" Postfix=\"\" "
                         "Substitution=\"\"/>")),
              S_OK)
        << LastError();
    std::optional<AttributeValue> stored = Stored(pump, "DesignPressure", "Design");
    EXPECT_EQ(stored->unit, "kPag");
    // The factor converts psig to kPag. ParseDoubleExact yields an optional that is dereferenced
    // here, so the stored text has to parse as a number.
    EXPECT_NEAR(*platform::ParseDoubleExact(stored->data), 400 * 6.894757293168361, 1e-9);
    // Read back in US units it is the number that was typed.
    EXPECT_EQ(DataOf(pump, "Design", "DesignPressure", "US"), "400");
    // The display text of a unit names it as well as its name.
    ASSERT_EQ(Set(InCase(pump, "Design",
                         "<Attribute Name=\"DesignTemperature\" DataType=\"Real\" IsSet=\"1\" "
                         "Data=\"212\" Units=\"°F\"/>")),
              S_OK)
        << LastError();
    // 212 °F comes back as 100 in the attribute's own unit. That conversion needs an offset as
    // well as a factor, unlike the pressure above.
    EXPECT_EQ(DataOf(pump, "Design", "DesignTemperature"), "100");
}

// Wraps one element in a Vector of Count 1 under Multiplicity "n". The tests show that such a
// message edits only the element at the given Index instead of replacing the whole vector.
std::string NozzleElement(const std::string& element) {
    return "<Attribute Name=\"NozzleSizes\" DataType=\"Real\" Multiplicity=\"n\" View=\"\">"
           "<Vector Count=\"1\">" +
           element + "</Vector></Attribute>";
}

TEST_F(AttributeUpdateTest, EditedElementOfAVectorChangesThatElementOnly) {
    Oid drum = OidOf("V-101");
    // The element row NozzleSizes(1), sent with Multiplicity "n" and one element.
    ASSERT_EQ(Set(InPlace(drum, NozzleElement("<Real Index=\"1\" Data=\"4\" Units=\"in\" "
                                              "IsSet=\"1\" Prefix=\"\" Postfix=\"\" "
                                              "Substitution=\"\"/>"))),
              S_OK)
        << LastError();
    // V-101 starts with four nozzle sizes in Design. Only index 1 changes: the 4 sent in inches is
    // stored as 101.6 mm (4 × 25.4), and the other elements stay as they were.
    auto sizes = Store().Attributes().GetVector(drum, "NozzleSizes", CaseIdOf("Design"));
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes[0].data, "150");
    EXPECT_EQ(sizes[1].data, "101.6");
    EXPECT_EQ(sizes[1].unit, "mm");
    EXPECT_EQ(sizes[3].data, "25");
    ViewOptions us;
    us.unitSet = "US";
    auto reply = Attributes(drum, us);
    pugi::xml_node second = AttributeOf(*reply, "Design", "NozzleSizes")
                                .child("Vector")
                                .find_child_by_attribute("Real", "Index", "1");
    // Read with the US unit set, the element comes back as the 4 in that was typed.
    EXPECT_STREQ(second.attribute("Data").value(), "4");
    EXPECT_STREQ(second.attribute("Units").value(), "in");

    // An element at the end is appended; one past it is no element.
    ASSERT_EQ(Set(InPlace(drum, NozzleElement("<Real Index=\"4\" Data=\"80\" IsSet=\"1\"/>"))),
              S_OK)
        << LastError();
    // Index 4 equals the current size, so it appends and the size grows from 4 to 5. Index 9 lies
    // past the end and is refused with DISP_E_BADINDEX.
    EXPECT_EQ(Store().Attributes().GetVector(drum, "NozzleSizes", CaseIdOf("Design")).size(), 5u);
    EXPECT_EQ(Set(InPlace(drum, NozzleElement("<Real Index=\"9\" Data=\"80\" IsSet=\"1\"/>"))),
              DISP_E_BADINDEX);

    // Clearing an element takes it out; the vector closes up.
    ASSERT_EQ(Set(InPlace(drum, NozzleElement("<Real Index=\"0\" Data=\"\" IsSet=\"0\"/>"))), S_OK)
        << LastError();
    // Clearing Index 0 removes the 150 element and shifts the rest down. The size goes from 5 back
    // to 4, and 101.6 comes first.
    sizes = Store().Attributes().GetVector(drum, "NozzleSizes", CaseIdOf("Design"));
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes[0].data, "101.6");
}

TEST_F(AttributeUpdateTest, WholeVectorReplacesTheElements) {
    Oid drum = OidOf("V-101");
    // Count 3 with the elements sent out of order. Each element lands at its Index, so the
    // concatenated data reads "123" and the vector is exactly three long.
    ASSERT_EQ(Set(InCase(drum, "Operating",
                         "<Attribute Name=\"NozzleSizes\" DataType=\"Real\" Multiplicity=\"n\">"
                         "<Vector Count=\"3\"><Real Index=\"2\" Data=\"3\" Units=\"mm\"/>"
                         "<Real Index=\"0\" Data=\"1\" Units=\"mm\"/>"
                         "<Real Index=\"1\" Data=\"2\" Units=\"mm\"/></Vector></Attribute>")),
              S_OK)
        << LastError();
    auto sizes = Store().Attributes().GetVector(drum, "NozzleSizes", CaseIdOf("Operating"));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].data + sizes[1].data + sizes[2].data, "123");

    // Count 0 empties the vector; IsSet "0" without a Vector does too.
    ASSERT_EQ(Set(InCase(drum, "Operating",
                         "<Attribute Name=\"NozzleSizes\" DataType=\"Real\" Multiplicity=\"n\">"
                         "<Vector Count=\"0\"/></Attribute>")),
              S_OK)
        << LastError();
    EXPECT_TRUE(Store().Attributes().GetVector(drum, "NozzleSizes", CaseIdOf("Operating")).empty());
    ASSERT_EQ(Set(InCase(drum, "Design",
                         "<Attribute Name=\"NozzleSizes\" DataType=\"Real\" Multiplicity=\"n\" "
                         "IsSet=\"0\"/>")),
              S_OK)
        << LastError();
    EXPECT_TRUE(Store().Attributes().GetVector(drum, "NozzleSizes", CaseIdOf("Design")).empty());
}

// The four column attributes of the schedule are each sent as a vector of two elements, and the
// store then reports two rows.
TEST_F(AttributeUpdateTest, TableMessageWritesTheWholeTable) {
    Oid table = OidOf("V-201 Nozzle Schedule");
    const std::string message =
        platform::Format("<?xml version=\"1.0\"?><Attributes OID = \"%d\" ClassView=\"\" >",
                         table) +
        "<Case Name =\"Design\" >"
        "<Attribute Name=\"Mark\" DataType=\"String\" Multiplicity=\"n\" ><Vector Count = \"2\">"
        "<String Index =\"0\" Data =\"N1 &lt;main&gt;\" Units =\"\"/>"
        "<String Index =\"1\" Data =\"N2 &amp; &quot;spare&quot;\" Units "
        "=\"\"/></Vector></Attribute>"
        "<Attribute Name=\"Size\" DataType=\"Real\" Multiplicity=\"n\" ><Vector Count = \"2\">"
        "<Real Index =\"0\" Data =\"8\" Units =\"in\"/>"
        "<Real Index =\"1\" Data =\"\" Units =\"mm\"/></Vector></Attribute>"
        "<Attribute Name=\"Rating\" DataType=\"Enum\" Multiplicity=\"n\" ><Vector Count = \"2\">"
        "<Enum Index =\"0\" Data =\"600#\" Units =\"\"/>"
        "<Enum Index =\"1\" Data =\"150#\" Units =\"\"/></Vector></Attribute>"
        "<Attribute Name=\"Service\" DataType=\"String\" Multiplicity=\"n\" ><Vector Count = \"2\">"
        "<String Index =\"0\" Data =\"Inlet\" Units =\"\"/>"
        "<String Index =\"1\" Data =\"\" Units =\"\"/></Vector></Attribute>"
        "</Case></Attributes>";
    // The parser decodes the entities in the Mark data, so the reply below carries the decoded
    // text, such as "N1 <main>".
    ASSERT_EQ(Set(message), S_OK) << LastError();

    auto reply = Attributes(table);
    pugi::xml_node mark = AttributeOf(*reply, "Design", "Mark");
    EXPECT_EQ(mark.child("Vector").attribute("Count").as_int(), 2);
    EXPECT_STREQ(mark.child("Vector").first_child().attribute("Data").value(), "N1 <main>");
    EXPECT_STREQ(mark.child("Vector").last_child().attribute("Data").value(), "N2 & \"spare\"");
    pugi::xml_node size = AttributeOf(*reply, "Design", "Size").child("Vector");
    // 8 in becomes 203.2 (8 × 25.4) in the stored unit.
    EXPECT_STREQ(size.first_child().attribute("Data").value(), "203.2");
    // An empty cell stays an empty cell of its row.
    EXPECT_EQ(size.attribute("Count").as_int(), 2);
    EXPECT_STREQ(size.last_child().attribute("Data").value(), "");
    EXPECT_STREQ(size.last_child().attribute("IsSet").value(), "0");
    // Two rows, even though the second row's Size and Service cells were sent empty.
    EXPECT_EQ(Store().Tables().RowCount(table, CaseIdOf("Design")), 2);
}

TEST_F(AttributeUpdateTest, TableOfOneRowIsWrittenWhole) {
    Oid table = OidOf("V-201 Nozzle Schedule");
    std::string message = platform::Format("<Attributes OID = \"%d\" ClassView=\"\" >", table) +
                          "<Case Name =\"Design\" >";
    // Builds one single-element vector per column: Size is Real 100 mm, Rating is Enum 300#, and
    // Mark and Service are String X.
    for (const char* column : {"Mark", "Size", "Rating", "Service"}) {
        bool isSize = std::string(column) == "Size";
        bool isRating = std::string(column) == "Rating";
        const char* type = isSize ? "Real" : isRating ? "Enum" : "String";
        message += platform::Format("<Attribute Name=\"%s\" DataType=\"%s\" Multiplicity=\"n\" >"
                                    "<Vector Count = \"1\"><%s Index =\"0\" Data =\"%s\" "
                                    "Units =\"%s\"/></Vector></Attribute>",
                                    column, type, type,
                                    isSize     ? "100"
                                    : isRating ? "300#"
                                               : "X",
                                    isSize ? "mm" : "");
    }
    message += "</Case></Attributes>";
    ASSERT_EQ(Set(message), S_OK) << LastError();
    // The table ends up with exactly one row in Design.
    EXPECT_EQ(Store().Tables().RowCount(table, CaseIdOf("Design")), 1);
    // A table that had no rows in a case gets them.
    std::string operating = message;
    // Replaces only the first "Design", which is the Case name; no column name contains it. 6 is
    // the length of "Design".
    operating.replace(operating.find("Design"), 6, "Operating");
    ASSERT_EQ(Set(operating), S_OK) << LastError();
    EXPECT_EQ(Store().Tables().RowCount(table, CaseIdOf("Operating")), 1);
}

TEST_F(AttributeUpdateTest, IsSetZeroClears) {
    Oid pump = OidOf("P-101A");
    ASSERT_EQ(Set(InCase(pump, "Design",
                         "<Attribute Name=\"FlowRate\" DataType=\"Real\" Multiplicity=\"1\" "
                         "IsSet=\"0\" Data=\"\" Units=\"m3/h\"/>")),
              S_OK)
        << LastError();
    // The Design value is removed outright, so Stored returns empty, while the Operating value is
    // left in place.
    EXPECT_FALSE(Stored(pump, "FlowRate", "Design"));
    EXPECT_TRUE(Stored(pump, "FlowRate", "Operating"));
    // Clearing what is not there changes nothing and succeeds.
    EXPECT_EQ(
        Set(InCase(pump, "Design", "<Attribute Name=\"FlowRate\" DataType=\"Real\" IsSet=\"0\"/>")),
        S_OK);
}

TEST_F(AttributeUpdateTest, ValuesAreReadByTheirType) {
    Oid pump = OidOf("P-101A");
    struct Case {
        const char* attribute;
        const char* element; // attributes of the Attribute element
        const char* stored;
        const char* prefix;
        const char* postfix;
        const char* substitution;
    };
    // Each row sends one attribute without DataType into Design, along with the stored data,
    // prefix, postfix and substitution it should produce. Words around a number split off into
    // prefix and postfix, and a decimal comma reads as a point. Empty Data with a Substitution
    // stores only the substitution. Boolean words and -1 normalize to True or False. A date is
    // accepted as a day number or as year-month-day, and string data keeps its surrounding spaces.
    const Case cases[] = {
        {"FlowRate", "Data=\"approx 12.5 max\"", "12.5", "approx", "max", ""},
        {"FlowRate", "Data=\"12,5\"", "12.5", "", "", ""},
        {"FlowRate", "Data=\"\" Substitution=\"TBD\"", "", "", "", "TBD"},
        {"FlowRate", "Data=\"3.5\" Prefix=\"min\" Postfix=\"at rated speed\"", "3.5", "min",
         "at rated speed", ""},
        {"NumberOfStages", "Data=\"3\"", "3", "", "", ""},
        {"NumberOfStages", "Data=\"about 3\"", "3", "about", "", ""},
        {"NumberOfStages", "Data=\"\" Substitution=\"By vendor\"", "", "", "", "By vendor"},
        {"Insulated", "Data=\"Yes\"", "True", "", "", ""},
        {"Insulated", "Data=\"off\"", "False", "", "", ""},
        {"Insulated", "Data=\"-1\"", "True", "", "", ""},
        {"PurchaseDate", "Data=\"45292.000000\"", "2024-01-01", "", "", ""},
        {"PurchaseDate", "Data=\"2024-02-29\"", "2024-02-29", "", "", ""},
        {"Material", "Data=\"Duplex\"", "Duplex", "", "", ""},
        {"Manufacturer", "Data=\"  spaced  \"", "  spaced  ", "", "", ""},
    };
    for (const Case& c : cases) {
        // All rows share one loop, so this names the failing row in the gtest output.
        SCOPED_TRACE(std::string(c.attribute) + " " + c.element);
        ASSERT_EQ(Set(InCase(pump, "Design",
                             std::string("<Attribute Name=\"") + c.attribute + "\" IsSet=\"1\" " +
                                 c.element + "/>")),
                  S_OK)
            << LastError();
        std::optional<AttributeValue> stored = Stored(pump, c.attribute, "Design");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->data, c.stored);
        EXPECT_EQ(stored->prefix, c.prefix);
        EXPECT_EQ(stored->postfix, c.postfix);
        EXPECT_EQ(stored->substitution, c.substitution);
    }
    // A date goes back out as the day number it came in as.
    EXPECT_EQ(DataOf(pump, "Design", "PurchaseDate"), "45351.000000");
}

TEST_F(AttributeUpdateTest, ValueThatDoesNotFitChangesNothing) {
    Oid pump = OidOf("P-101A");
    struct Case {
        const char* attribute;
        const char* element;
    };
    // Each row is data that does not fit its attribute: non-numbers, a thousands comma, an
    // overflowing real, empty Data with no substitution, and unknown or wrong-dimension units. It
    // also covers a fraction or an oversized integer for a count, invalid or out-of-range dates, a
    // non-boolean word, an unlisted Material and a refused DrivenBy value.
    const Case cases[] = {
        {"FlowRate", "Data=\"abc\""},
        {"FlowRate", "Data=\"1,000\""},
        {"FlowRate", "Data=\"12.5.3\""},
        {"FlowRate", "Data=\"\""},
        {"FlowRate", "Data=\"1e999\""},
        {"FlowRate", "Data=\"5\" Units=\"furlong\""},
        {"FlowRate", "Data=\"5\" Units=\"degC\""},
        {"NumberOfStages", "Data=\"12.5\""},
        {"NumberOfStages", "Data=\"99999999999\""},
        {"NumberOfStages", "Data=\"3\" Units=\"mm\""},
        {"PurchaseDate", "Data=\"31/02/2024\""},
        {"PurchaseDate", "Data=\"2024-02-30\""},
        {"PurchaseDate", "Data=\"99999999\""},
        {"Insulated", "Data=\"maybe\""},
        {"Material", "Data=\"Unobtainium\""},
        {"DrivenBy", "Data=\"M-101B\""},
    };
    // History is counted once, before the loop. The count must not move across all of the rejected
    // messages.
    std::int64_t historyBefore = HistoryCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + c.element);
        // A good change first: the failing one must take it back with it.
        std::string message =
            InCase(pump, "Design",
                   "<Attribute Name=\"Service\" DataType=\"String\" IsSet=\"1\" Data=\"changed\"/>"
                   "<Attribute Name=\"" +
                       std::string(c.attribute) + "\" IsSet=\"1\" " + c.element + "/>");
        // The whole message fails with DISP_E_TYPEMISMATCH, so the Service change sent ahead of
        // the bad value is not kept either.
        EXPECT_EQ(Set(message), DISP_E_TYPEMISMATCH);
        // The error text names the attribute that did not fit.
        EXPECT_NE(LastError().find(c.attribute), std::string::npos);
    }
    // After every rejected message the original values are still there: Service is Feed Pump,
    // FlowRate is 55, and there is one stage.
    EXPECT_EQ(Stored(pump, "Service", "Design")->data, "Feed Pump");
    EXPECT_EQ(DataOf(pump, "Design", "FlowRate"), "55");
    EXPECT_EQ(Stored(pump, "NumberOfStages", "Design")->data, "1");
    EXPECT_EQ(HistoryCount(), historyBefore);
}

TEST_F(AttributeUpdateTest, OpenEnumerationsTakeNewValues) {
    Oid exchanger = OidOf("E-101");
    // ShellSideFluid accepts Glycol as a new value.
    ASSERT_EQ(Set(InCase(exchanger, "Design",
                         "<Attribute Name=\"ShellSideFluid\" DataType=\"Enum\" IsSet=\"1\" "
                         "Data=\"Glycol\"/>")),
              S_OK)
        << LastError();
    EXPECT_EQ(Stored(exchanger, "ShellSideFluid", "Design")->data, "Glycol");
}

TEST_F(AttributeUpdateTest, ObjectValuesReferByOid) {
    Oid clone = OidOf("P-102C");
    // An Object value is given through the OID attribute rather than Data, and it is stored as a
    // reference.
    ASSERT_EQ(Set(InCase(clone, "Design",
                         platform::Format("<Attribute Name=\"DrivenBy\" DataType=\"Object\" "
                                          "IsSet=\"1\" OID=\"%d\"/>",
                                          OidOf("M-102A")))),
              S_OK)
        << LastError();
    EXPECT_EQ(Stored(clone, "DrivenBy", "Design")->reference, OidOf("M-102A"));
    // An object of another class does not fit.
    EXPECT_EQ(Set(InCase(clone, "Design",
                         platform::Format("<Attribute Name=\"DrivenBy\" DataType=\"Object\" "
                                          "IsSet=\"1\" OID=\"%d\"/>",
                                          OidOf("P-101A")))),
              DISP_E_TYPEMISMATCH);
}

TEST_F(AttributeUpdateTest, MalformedMessagesFail) {
    Oid pump = OidOf("P-101A");
    struct Case {
        std::string message;
        HRESULT code;
    };
    const std::string service = "<Attribute Name=\"Service\" DataType=\"String\" Data=\"x\"/>";
    // Each message is paired with the HRESULT it must return. The list covers unparsable text, a
    // second root, a stray ampersand, the wrong root name, a missing or non-numeric OID, an
    // unknown object, an unknown attribute, a nameless Attribute, an unknown child, an unknown or
    // restricted case, and a nameless Case. It also covers a disagreeing DataType, a bad IsSet,
    // scalar data for a vector, a vector for a scalar, a Count that disagrees, and a repeated,
    // missing or negative Index.
    const Case cases[] = {
        {"not xml", E_INVALIDARG},
        {InPlace(pump, service) + "<Attributes/>", E_INVALIDARG},
        {"<Attributes OID=\"1\">&</Attributes>", E_INVALIDARG},
        {"<Values OID=\"" + std::to_string(pump) + "\">" + service + "</Values>", E_INVALIDARG},
        {"<Attributes>" + service + "</Attributes>", E_INVALIDARG},
        {"<Attributes OID=\"P-101A\">" + service + "</Attributes>", E_INVALIDARG},
        {InPlace(999999, service), workspace_server::DB_E_NOTFOUND},
        {InPlace(pump, "<Attribute Name=\"Colour\" Data=\"red\"/>"), DISP_E_MEMBERNOTFOUND},
        {InPlace(pump, "<Attribute Data=\"red\"/>"), E_INVALIDARG},
        {InPlace(pump, "<Thing/>"), E_INVALIDARG},
        {InCase(pump, "Shutdown", service), E_INVALIDARG},
        {InCase(pump, "Upset", service), E_INVALIDARG},
        {InPlace(pump, "<Case>" + service + "</Case>"), E_INVALIDARG},
        {InPlace(pump, "<Attribute Name=\"Service\" DataType=\"Integer\" Data=\"5\"/>"),
         DISP_E_TYPEMISMATCH},
        {InPlace(pump, "<Attribute Name=\"Service\" IsSet=\"maybe\" Data=\"5\"/>"), E_INVALIDARG},
        {InPlace(pump, "<Attribute Name=\"NozzleSizes\" Multiplicity=\"n\" Data=\"5\"/>"),
         E_INVALIDARG},
        {InPlace(pump, "<Attribute Name=\"NozzleSizes\" Data=\"5\"/>"), E_INVALIDARG},
        {InPlace(pump, "<Attribute Name=\"Service\"><Vector Count=\"1\"><String Index=\"0\" "
                       "Data=\"x\"/></Vector></Attribute>"),
         E_INVALIDARG},
        {InPlace(pump, "<Attribute Name=\"NozzleSizes\" Multiplicity=\"n\"><Vector Count=\"5\">"
                       "<Real Index=\"0\" Data=\"1\"/><Real Index=\"1\" Data=\"1\"/></Vector>"
                       "</Attribute>"),
         E_INVALIDARG},
        {InPlace(pump, "<Attribute Name=\"NozzleSizes\" Multiplicity=\"n\"><Vector Count=\"2\">"
                       "<Real Index=\"0\" Data=\"1\"/><Real Index=\"0\" Data=\"1\"/></Vector>"
                       "</Attribute>"),
         E_INVALIDARG},
        {InPlace(pump, "<Attribute Name=\"NozzleSizes\" Multiplicity=\"n\"><Vector Count=\"1\">"
                       "<Real Data=\"1\"/></Vector></Attribute>"),
         E_INVALIDARG},
        {InPlace(pump, "<Attribute Name=\"NozzleSizes\" Multiplicity=\"n\"><Vector Count=\"1\">"
                       "<Real Index=\"-1\" Data=\"1\"/></Vector></Attribute>"),
         E_INVALIDARG},
    };
    std::int64_t historyBefore = HistoryCount();
    for (const Case& c : cases) {
        EXPECT_EQ(Set(c.message), c.code) << c.message;
        // Every failure also leaves a message for LastError.
        EXPECT_FALSE(LastError().empty()) << c.message;
    }
    // Across all of the failures there is no new history row and no change to Service.
    EXPECT_EQ(HistoryCount(), historyBefore);
    EXPECT_EQ(Stored(pump, "Service", "Design")->data, "Feed Pump");
}

TEST_F(AttributeUpdateTest, BinaryContentIsNotEditedAsText) {
    Oid diagram = OidOf("PID-100-02");
    std::optional<AttributeValue> before = Stored(diagram, "SubmittedSchematic", "Design");
    ASSERT_TRUE(before);
    // Both a set and a clear of a Binary attribute are refused with E_ACCESSDENIED, and the stored
    // value afterwards compares equal to the one read before.
    for (const char* isSet : {"1", "0"}) {
        EXPECT_EQ(
            Set(InCase(diagram, "Design",
                       std::string("<Attribute Name=\"SubmittedSchematic\" DataType=\"Binary\" "
                                   "IsSet=\"") +
                           isSet + "\" Data=\"&lt;30 bytes&gt;\"/>")),
            E_ACCESSDENIED);
    }
    EXPECT_EQ(Stored(diagram, "SubmittedSchematic", "Design"), before);
}

TEST_F(AttributeUpdateTest, EveryChangeIsWrittenToHistory) {
    Oid pump = OidOf("P-101A");
    std::int64_t before = HistoryCount();
    ASSERT_EQ(Set(InCase(pump, "Design",
                         "<Attribute Name=\"Service\" IsSet=\"1\" Data=\"Feed Pump A\"/>"
                         "<Attribute Name=\"DesignPressure\" IsSet=\"1\" Data=\"2500\" "
                         "Units=\"kPag\"/>")),
              S_OK)
        << LastError();
    // One message with two attributes yields two history rows, one per value written.
    EXPECT_EQ(HistoryCount(), before + 2);
    // The newest DesignPressure row for this object and case carries the caller's user and
    // computer and the application Explorer. Its new value is written with the unit's display
    // text, here 2500 kPa g.
    auto latest = Store().History().Latest(
        workspace_server::HistoryFilter(pump, "DesignPressure", CaseIdOf("Design")));
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->user, Author().user);
    EXPECT_EQ(latest->application, "Explorer");
    EXPECT_EQ(latest->computer, Author().computer);
    EXPECT_EQ(latest->newValue, "2500 kPa g");
}

TEST_F(AttributeUpdateTest, PropertiesOfTheDialogRideAlongUnread) {
    // The properties dialog sends back the element it was given, enriched by the server.
    Oid pump = OidOf("P-101A");
    // The Closed attribute and the Properties and EnumerationValue children are not part of the
    // value; only the Data SS316 is stored.
    ASSERT_EQ(Set(InCase(pump, "Design",
                         "<Attribute Name=\"Material\" DataType=\"Enum\" Multiplicity=\"1\" "
                         "IsSet=\"1\" Data=\"SS316\" Closed=\"True\"><Properties><Property "
                         "Name=\"Name\" Value=\"Material\"/></Properties><EnumerationValue "
                         "Value=\"CS\"/></Attribute>")),
              S_OK)
        << LastError();
    EXPECT_EQ(Stored(pump, "Material", "Design")->data, "SS316");
}

TEST_F(AttributeUpdateTest, ClosedWorkspaceFails) {
    Oid pump = OidOf("P-101A");
    // Once the embedded workspace is closed, the rename below fails with E_FAIL.
    embedded->Close();
    EXPECT_EQ(Set(RenameRequest(pump, "x")), E_FAIL);
}
