/*
 * Checks that XmlWriter produces the same bytes that pugixml saves for an equal tree in raw form
 * without a declaration. XmlWriter appends to a string that the caller owns. Open starts an
 * element, Attribute adds to the element just opened, and Close ends the innermost element, with
 * "/>" when it got no children. Each test builds one tree both ways and compares the two texts:
 * for hostile attribute values, for every single byte, for 64-bit integers, and for nesting.
 */
#include "platform/xml_writer.h"
#include "tests/support/case_name.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <pugixml.hpp>
#include <string>

namespace {

using platform::XmlWriter;

// What pugixml saves for the document, as the replies were written before.
std::string Saved(const pugi::xml_document& document) {
    // A pugi::xml_writer that collects each chunk pugixml passes to it into one string.
    struct Collect : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
    } collect;
    // format_raw adds no indentation or line breaks, and format_no_declaration drops the "<?xml
    // ...?>" line, so the output is the bare element text.
    document.save(collect, "", pugi::format_raw | pugi::format_no_declaration);
    return collect.text;
}

// Writes one element, <Value Data="...">, with nothing else, so any difference comes from how the
// value is escaped.
std::string WrittenValue(std::string_view value) {
    std::string text;
    XmlWriter writer(text);
    writer.Open("Value");
    writer.Attribute("Data", value);
    writer.Close();
    return text;
}

std::string SavedValue(const std::string& value) {
    pugi::xml_document document;
    // set_value takes a C string, so pugixml's copy of the value ends at the first NUL byte.
    document.append_child("Value").append_attribute("Data").set_value(value.c_str());
    return Saved(document);
}

struct ValueCase {
    const char* name;
    std::string value;
};

class XmlWriterValue : public testing::TestWithParam<ValueCase> {};

TEST_P(XmlWriterValue, IsWrittenAsPugixmlSavesIt) {
    EXPECT_EQ(WrittenValue(GetParam().value), SavedValue(GetParam().value));
}

// Covers both quote kinds, references already present in the value, control bytes, DEL, valid and
// broken UTF-8, and a 5000-byte run, to check escaping and handling of long values.
INSTANTIATE_TEST_SUITE_P(
    Hostile, XmlWriterValue,
    testing::Values(ValueCase{"Empty", ""}, ValueCase{"Plain", "P-000001"},
                    ValueCase{"DoubleQuotes", "say \"no\""}, ValueCase{"SingleQuotes", "it's 'x'"},
                    ValueCase{"Ampersand", "R&D && more"}, ValueCase{"AngleBrackets", "<a> > b"},
                    ValueCase{"EntityLookalike", "&amp;&#10;&lt;"},
                    ValueCase{"TabNewlineReturn", "a\tb\nc\rd\r\n"},
                    ValueCase{"ControlCharacters", std::string("\x01\x07\x08\x0b\x0c\x1b\x1f")},
                    ValueCase{"Delete", "a\x7f"},
                    ValueCase{"Utf8", "Pump \xc3\xa9\xe2\x82\xac \xf0\x9f\x98\x80 \xe6\xb3\xb5"},
                    ValueCase{"InvalidUtf8", "\xff\xfe\xc3"}, ValueCase{"OnlyEscapes", "\"&<\t"},
                    ValueCase{"LongRun", std::string(5000, 'x')}),
    test_support::CaseName{});

// A document cannot hold a NUL: the value ends there, in both.
TEST(XmlWriter, ValueEndsAtNul) {
    // The length 12 keeps the NUL and the "after" part in the std::string, so the writer is really
    // handed bytes past the NUL.
    std::string value("before\0after", 12);
    EXPECT_EQ(WrittenValue(value), "<Value Data=\"before\"/>");
    EXPECT_EQ(WrittenValue(value), SavedValue(value));
}

// Every single byte, between plain letters, against pugixml.
TEST(XmlWriter, EachByteIsEscapedAsPugixmlDoes) {
    // Starts at 1 because NUL is covered above. The letters around each byte check that escaping
    // happens in the middle of a value and leaves its neighbours alone.
    for (int c = 1; c < 256; ++c) {
        std::string value = "a" + std::string(1, static_cast<char>(c)) + "b";
        EXPECT_EQ(WrittenValue(value), SavedValue(value)) << "byte " << c;
    }
}

struct IntegerCase {
    const char* name;
    std::int64_t value;
};

class XmlWriterInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(XmlWriterInteger, IsWrittenAsPugixmlSavesIt) {
    std::string text;
    XmlWriter writer(text);
    writer.Open("Object");
    // The value is passed as std::int64_t, so the writer's integer overload is the one tested.
    writer.Attribute("OID", GetParam().value);
    writer.Close();

    pugi::xml_document document;
    // Cast to long long to pick pugixml's 64-bit set_value overload, so the limits of int64 are
    // written in full on both sides.
    document.append_child("Object").append_attribute("OID").set_value(
        static_cast<long long>(GetParam().value));
    EXPECT_EQ(text, Saved(document));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, XmlWriterInteger,
    testing::Values(IntegerCase{"Zero", 0}, IntegerCase{"One", 1}, IntegerCase{"Negative", -42},
                    IntegerCase{"IntMax", std::numeric_limits<int>::max()},
                    IntegerCase{"Int64Min", std::numeric_limits<std::int64_t>::min()},
                    IntegerCase{"Int64Max", std::numeric_limits<std::int64_t>::max()}),
    test_support::CaseName{});

// Nesting: elements with children close with an end tag, leaves with "/>", siblings follow
// one another, and an element with attributes and children keeps both.
TEST(XmlWriter, NestsAsTheDocumentDoes) {
    // The Open and Close calls mirror the pugi tree below, node for node.
    std::string text;
    XmlWriter writer(text);
    writer.Open("FolderContents");
    writer.Open("Objects");
    writer.Open("Object");
    writer.Attribute("OID", 7);
    writer.Attribute("Name", "A & B");
    writer.Open("Values");
    writer.Open("Value");
    writer.Attribute("Data", "");
    writer.Close();
    writer.Open("Value");
    writer.Close();
    writer.Close();
    writer.Close();
    writer.Open("Object");
    writer.Close();
    writer.Close();
    writer.Close();

    pugi::xml_document document;
    pugi::xml_node objects = document.append_child("FolderContents").append_child("Objects");
    pugi::xml_node object = objects.append_child("Object");
    object.append_attribute("OID").set_value(7);
    object.append_attribute("Name").set_value("A & B");
    pugi::xml_node values = object.append_child("Values");
    values.append_child("Value").append_attribute("Data").set_value("");
    values.append_child("Value");
    objects.append_child("Object");
    EXPECT_EQ(text, Saved(document));
}

// An element opened and closed with nothing between gives a self-closing tag, not an open and an
// end tag.
TEST(XmlWriter, EmptyElementsCloseThemselves) {
    std::string text;
    XmlWriter writer(text);
    writer.Open("Objects");
    writer.Close();
    EXPECT_EQ(text, "<Objects/>");
}

// The caller's string keeps what it held: replies are written after a prefix, into reused
// memory.
TEST(XmlWriter, AppendsToTheCallersText) {
    std::string text = "kept";
    XmlWriter writer(text);
    writer.Open("A");
    writer.Open("B");
    writer.Close();
    writer.Close();
    // The prefix "kept" stays in place, and B, closed inside A, gives "<B/>" within A's end tag.
    EXPECT_EQ(text, "kept<A><B/></A>");
}

} // namespace
