/*
 * Tests AttributeValueWriter, which loads one Attribute element, writes a value onto it and
 * returns the resulting XML. Each parameterised case pairs input XML, a write call and the exact
 * expected XML, so escaping and attribute order are checked along with the values. The plain tests
 * cover what Load refuses, a number written without a formatter, and fixed number formatting.
 */
#include "controls/attribute_value_writer.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

// Load accepts only a single root element named Attribute, refusing plain text, another element
// name and two roots.
TEST(AttributeValueWriterTest, RefusesWhatIsNotOneAttributeElement) {
    AttributeValueWriter writer;
    EXPECT_FALSE(writer.Load("12.5"));
    EXPECT_FALSE(writer.Load("<Case Name=\"Design\"/>"));
    EXPECT_FALSE(writer.Load("<Attribute/><Attribute/>"));
    EXPECT_TRUE(writer.Load("<Attribute Name=\"Tag\" DataType=\"String\"/>"));
    EXPECT_EQ(writer.DataType(), "String");
}

struct WriteCase {
    const char* name;
    const char* cellXml;
    // Returns the HRESULT the case checks; calls that return nothing answer S_OK.
    std::function<HRESULT(AttributeValueWriter&)> write;
    const char* expectedXml;
};

class AttributeValueWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(AttributeValueWriteTest, WritesTheValueOnTheValueElement) {
    AttributeValueWriter writer;
    ASSERT_TRUE(writer.Load(GetParam().cellXml));
    ASSERT_EQ(GetParam().write(writer), S_OK);
    EXPECT_EQ(writer.Xml(), GetParam().expectedXml);
}

// Passes no formatter, which string values and empty texts do not need.
HRESULT TypeText(AttributeValueWriter& writer, const char* text) {
    return writer.WriteTypedText(text, nullptr);
}

// Typed text sets IsSet to 1 and adds empty Prefix, Postfix and Substitution; an empty text clears
// the value even for Real, with no formatter. Choices and dates set only IsSet and Data; "<Clear>"
// clears. With a Vector, the write lands on the inner element.
INSTANTIATE_TEST_SUITE_P(
    Values, AttributeValueWriteTest,
    ::testing::Values(
        WriteCase{"StringText",
                  "<Attribute Name=\"Tag\" DataType=\"String\" IsSet=\"0\" Data=\"\"/>",
                  [](auto& w) { return TypeText(w, "P-101 & \"A\""); },
                  "<Attribute Name=\"Tag\" DataType=\"String\" IsSet=\"1\" Data=\"P-101 &amp; "
                  "&quot;A&quot;\" Prefix=\"\" Postfix=\"\" Substitution=\"\"/>"},
        WriteCase{"EmptyTextClears",
                  "<Attribute DataType=\"String\" IsSet=\"1\" Data=\"x\" Prefix=\"p\"/>",
                  [](auto& w) { return TypeText(w, ""); },
                  "<Attribute DataType=\"String\" IsSet=\"0\" Data=\"\" Prefix=\"\" Postfix=\"\" "
                  "Substitution=\"\"/>"},
        WriteCase{"EmptyRealClearsWithoutTheFormatter",
                  "<Attribute DataType=\"Real\" IsSet=\"1\" Data=\"2.5\"/>",
                  [](auto& w) { return TypeText(w, ""); },
                  "<Attribute DataType=\"Real\" IsSet=\"0\" Data=\"\" Prefix=\"\" Postfix=\"\" "
                  "Substitution=\"\"/>"},
        WriteCase{"ChoiceSets", "<Attribute DataType=\"Boolean\" IsSet=\"0\" Data=\"\"/>",
                  [](auto& w) {
                      w.WriteChoice("Off");
                      return S_OK;
                  },
                  "<Attribute DataType=\"Boolean\" IsSet=\"1\" Data=\"Off\"/>"},
        WriteCase{"ClearChoiceClears", "<Attribute DataType=\"Boolean\" IsSet=\"1\" Data=\"On\"/>",
                  [](auto& w) {
                      w.WriteChoice("<Clear>");
                      return S_OK;
                  },
                  "<Attribute DataType=\"Boolean\" IsSet=\"0\" Data=\"\"/>"},
        WriteCase{"DateNumber", "<Attribute DataType=\"Date\"/>",
                  [](auto& w) {
                      // A date is written as its number in six-decimal fixed form.
                      w.WriteDate(45651);
                      return S_OK;
                  },
                  "<Attribute DataType=\"Date\" IsSet=\"1\" Data=\"45651.000000\"/>"},
        WriteCase{"VectorElementRowWritesTheInnerElement",
                  "<Attribute Name=\"Temps\" DataType=\"String\" Multiplicity=\"x\" View=\"V\">"
                  "<Vector Count=\"1\"><String Index=\"1\" Data=\"a\"/></Vector></Attribute>",
                  [](auto& w) { return TypeText(w, "b"); },
                  "<Attribute Name=\"Temps\" DataType=\"String\" Multiplicity=\"x\" View=\"V\">"
                  "<Vector Count=\"1\"><String Index=\"1\" Data=\"b\" IsSet=\"1\" Prefix=\"\" "
                  "Postfix=\"\" Substitution=\"\"/></Vector></Attribute>"}),
    test_support::CaseName());

// An Integer needs a formatter to parse typed text, so the call fails and the XML stays byte for
// byte as loaded.
TEST(AttributeValueWriterTest, NumberWithoutAFormatterFailsAndWritesNothing) {
    AttributeValueWriter writer;
    const char* xml = "<Attribute DataType=\"Integer\" IsSet=\"1\" Data=\"3\"/>";
    ASSERT_TRUE(writer.Load(xml));
    EXPECT_TRUE(Failed(writer.WriteTypedText("4", nullptr)));
    EXPECT_EQ(writer.Xml(), xml);
}

// Always six decimals with a "." separator, whatever the locale.
TEST(AttributeValueWriterTest, FixedFormatIgnoresTheLocale) {
    EXPECT_EQ(AttributeValueWriter::FormatFixed(45651.25), "45651.250000");
    EXPECT_EQ(AttributeValueWriter::FormatFixed(-1), "-1.000000");
}

} // namespace
