/*
 * Tests the XML helpers of the platform layer. LoadXml parses a text into a pugi document and
 * answers an XmlLoadResult that converts to bool and carries an ok flag and an error message.
 * BaseName reads an element's name without its prefix, and EscapeXmlAttribute and EscapeXmlText
 * escape raw strings for attributes and text. XmlToString writes a tree back as compact text. The
 * accept and reject tables pin down which texts count as one well-formed document, and the
 * round-trip tests check that escaped or written text loads back to the same values.
 */
#include "platform/xml.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

using platform::LoadXml;

// The name becomes the suffix of the test name through XmlCaseName, so it must be unique within
// its table and use only letters, digits and underscores, as gtest requires.
struct XmlCase {
    std::string name;
    std::string text;
};

// gtest calls this to print the parameter of a failing case, so the name and the XML text both
// appear in the failure.
void PrintTo(const XmlCase& c, std::ostream* os) {
    *os << c.name << ": " << c.text;
}

std::string XmlCaseName(const testing::TestParamInfo<XmlCase>& info) {
    return info.param.name;
}

class LoadXmlAccepts : public testing::TestWithParam<XmlCase> {};

// Compares the root through BaseName rather than name(), so the prefixed root "x:Root" passes as
// "Root" too.
TEST_P(LoadXmlAccepts, OneRootElement) {
    pugi::xml_document document;
    platform::XmlLoadResult result = LoadXml(GetParam().text, document);
    // ASSERT rather than EXPECT, so document_element is never read after a failed load. The error
    // text is streamed in so that the reason for the failure shows.
    ASSERT_TRUE(result) << result.error;
    // A successful load must carry no message as well as a true result.
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(platform::BaseName(document.document_element()), "Root");
}

INSTANTIATE_TEST_SUITE_P(
    Xml, LoadXmlAccepts,
    testing::Values(
        XmlCase{"Bare", "<Root/>"},
        XmlCase{"WithChildren", "<Root><Folder OID=\"1\">Area 100</Folder></Root>"},
        XmlCase{"Declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root/>"},
        XmlCase{"EverythingAround",
                "<?xml version=\"1.0\"?>\n<!-- before -->\n<?style sheet?>\r\n\t <Root/> \n"
                "<!-- after -->\n<?after pi?>\n"},
        XmlCase{"WhiteSpaceOnly", "  \n\t<Root/>\r\n  "},
        XmlCase{"Doctype", "<!DOCTYPE Root>\n<Root/>"},
        XmlCase{"PredefinedEntities",
                "<Root a=\"&lt;&gt;&amp;&apos;&quot;\">&lt;&gt;&amp;&apos;&quot;</Root>"},
        XmlCase{"CharacterReferences", "<Root a=\"&#65;&#x42;\">&#10;&#x1F600;&#xe9;</Root>"},
        XmlCase{"AmpersandInCdata", "<Root><![CDATA[a & b &nbsp; <c>]]></Root>"},
        XmlCase{"AmpersandInComment", "<!-- Tom & Jerry --><Root><!-- & --></Root>"},
        XmlCase{"AmpersandInPi", "<?app a & b?><Root/>"},
        XmlCase{"ReferencesBesideAmpersandsInComments",
                "<!-- a & b --><Root a=\"&amp;\"><!-- & -->&lt;<![CDATA[&]]>&#65;</Root>"},
        XmlCase{"NamespacePrefix", "<x:Root xmlns:x=\"urn:x\"/>"},
        XmlCase{"MarkupLookalikesInAttributes",
                "<Root a=\"<!-- x\" b='<?p' c=\"<![CDATA[\" d=\"&amp;\">&lt;</Root>"}),
    XmlCaseName);

// The same XmlCase table shape is reused for texts that LoadXml must refuse.
class LoadXmlRejects : public testing::TestWithParam<XmlCase> {};

TEST_P(LoadXmlRejects, WithAReason) {
    pugi::xml_document document;
    // Puts a node in the document first, so the last check proves that a rejection clears old
    // content and does not just leave it in place.
    document.append_child("Previous");
    platform::XmlLoadResult result = LoadXml(GetParam().text, document);
    // Checks both the bool conversion and the ok field, since callers may use either.
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(document.first_child()) << "a rejected text leaves an empty document";
}

// Rejects a text with no root element (empty, whitespace, a comment or a declaration only), with
// more than one root, or with non-whitespace text, references or CDATA outside the root. It also
// rejects broken markup, a bare "&", an unknown named entity and malformed character references:
// empty, non-numeric digits, NUL, a surrogate, above 0x10FFFF, or too large to fit a number.
INSTANTIATE_TEST_SUITE_P(
    Xml, LoadXmlRejects,
    testing::Values(
        XmlCase{"Empty", ""}, XmlCase{"WhiteSpace", " \n\t "},
        XmlCase{"CommentOnly", "<!-- nothing -->"},
        XmlCase{"DeclarationOnly", "<?xml version=\"1.0\"?>"}, XmlCase{"PlainText", "not xml"},
        XmlCase{"Unclosed", "<Root>"}, XmlCase{"Mismatched", "<Root><a></b></Root>"},
        XmlCase{"UnquotedAttribute", "<Root a=1/>"}, XmlCase{"TwoRoots", "<Root/><Root/>"},
        XmlCase{"TwoRootsAroundComment", "<Root/><!-- c --><Other/>"},
        XmlCase{"TextAfterRoot", "<Root/>tail"}, XmlCase{"ReferenceAfterRoot", "<Root/>&amp;"},
        XmlCase{"TextBeforeRoot", "head<Root/>"},
        XmlCase{"TextAfterDeclaration", "<?xml version=\"1.0\"?>head<Root/>"},
        XmlCase{"CdataBeforeRoot", "<![CDATA[x]]><Root/>"},
        XmlCase{"StrayAmpersandInText", "<Root>Tom & Jerry</Root>"},
        XmlCase{"StrayAmpersandAtEnd", "<Root>a&</Root>"},
        XmlCase{"StrayAmpersandInAttribute", "<Root a=\"Tom & Jerry\"/>"},
        XmlCase{"StrayAmpersandAfterCommentAndReference",
                "<!-- a & b --><Root a=\"&amp;\">x & y</Root>"},
        XmlCase{"UnterminatedReference", "<Root>&amp</Root>"},
        XmlCase{"UnknownEntity", "<Root>&nbsp;</Root>"},
        XmlCase{"UnknownEntityInAttribute", "<Root a=\"&copy;\"/>"},
        XmlCase{"EmptyCharacterReference", "<Root>&#;</Root>"},
        XmlCase{"EmptyHexReference", "<Root>&#x;</Root>"},
        XmlCase{"BadDigitsInReference", "<Root>&#12a;</Root>"},
        XmlCase{"NulReference", "<Root a=\"a&#0;b\"/>"},
        XmlCase{"NulHexReferenceInText", "<Root>a&#x000;b</Root>"},
        XmlCase{"SurrogateReference", "<Root>&#xD800;</Root>"},
        XmlCase{"ReferenceBeyondUnicode", "<Root>&#x110000;</Root>"},
        XmlCase{"HugeReference", "<Root>&#99999999999999999999999;</Root>"},
        // Markup inside an attribute value is plain text; it must not hide what follows.
        XmlCase{"NulReferenceAfterPiLookalikeInAttribute", "<Root a=\"<?x\">a&#0;b</Root>"},
        XmlCase{"StrayAmpersandAfterCommentLookalikeInAttribute",
                "<Root a=\"<!--\" b=\"Tom & Jerry\"/>"},
        XmlCase{"StrayAmpersandAfterCdataLookalikeInAttribute", "<Root a='<![CDATA[ & '/>"}),
    XmlCaseName);

// The values show references being decoded: &#65; gives "A", &#x42; gives "B", and &#233; gives
// the two UTF-8 bytes C3 A9.
TEST(LoadXml, ReadsEntitiesAndReferences) {
    pugi::xml_document document;
    ASSERT_TRUE(
        LoadXml("<Root a=\"&lt;&amp;&quot;&#65;\">&apos;&gt;&#x42;&#233;</Root>", document));
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.attribute("a").value(), "<&\"A");
    EXPECT_STREQ(root.child_value(), "'>B\xC3\xA9");
}

// CDATA content is not decoded, so "&nbsp;" survives here even though the UnknownEntity case
// rejects it in plain text.
TEST(LoadXml, KeepsCdataAsWritten) {
    pugi::xml_document document;
    ASSERT_TRUE(LoadXml("<Root><![CDATA[a & b &nbsp; <c>]]></Root>", document));
    EXPECT_STREQ(document.document_element().child_value(), "a & b &nbsp; <c>");
}

TEST(LoadXml, ReplacesThePreviousDocument) {
    pugi::xml_document document;
    ASSERT_TRUE(LoadXml("<First/>", document));
    ASSERT_TRUE(LoadXml("<Second/>", document));
    EXPECT_STREQ(document.document_element().name(), "Second");
    // The first root must be gone, not just joined by a second one.
    EXPECT_FALSE(document.child("First"));
}

// The full buffer would be rejected as two roots. Passing only the first 7 bytes, "<Root/>", and
// getting success proves that LoadXml stops at the view's length instead of reading on to the
// string's terminator.
TEST(LoadXml, ReadsOnlyTheGivenLength) {
    const std::string buffer = "<Root/><Tail/>";
    pugi::xml_document document;
    EXPECT_TRUE(LoadXml(std::string_view(buffer).substr(0, 7), document));
}

struct BaseNameCase {
    std::string name;
    std::string element;
    std::string baseName;
};

void PrintTo(const BaseNameCase& c, std::ostream* os) {
    *os << c.element;
}

class BaseName : public testing::TestWithParam<BaseNameCase> {};

// The element is created with its prefix as part of its name, so BaseName must split the raw name
// itself.
TEST_P(BaseName, DropsThePrefix) {
    pugi::xml_document document;
    document.append_child(GetParam().element.c_str());
    EXPECT_EQ(platform::BaseName(document.first_child()), GetParam().baseName);
}

// The "a.b" case shows that only a colon separates a prefix, not a dot.
INSTANTIATE_TEST_SUITE_P(Xml, BaseName,
                         testing::Values(BaseNameCase{"Plain", "Attribute", "Attribute"},
                                         BaseNameCase{"Prefixed", "z:row", "row"},
                                         BaseNameCase{"LongPrefix", "rs:data", "data"},
                                         BaseNameCase{"Dotted", "a.b", "a.b"}),
                         test_support::CaseName());

TEST(BaseName, OfNoNodeIsEmpty) {
    // A null node has no name, so the answer is an empty string rather than a failure.
    EXPECT_EQ(platform::BaseName(pugi::xml_node()), "");
}

struct EscapeCase {
    std::string name;
    std::string raw;
    // The two expected columns differ: attribute escaping also turns both quote kinds, tab, LF and
    // CR into references, while text escaping leaves quotes, tab and LF as they are.
    std::string attribute; // as EscapeXmlAttribute writes it
    std::string text;      // as EscapeXmlText writes it
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Escaping : public testing::TestWithParam<EscapeCase> {};

// Checks the exact output of each escape function against the table, not just that it loads back.
TEST_P(Escaping, WritesTheExpectedText) {
    EXPECT_EQ(platform::EscapeXmlAttribute(GetParam().raw), GetParam().attribute);
    EXPECT_EQ(platform::EscapeXmlText(GetParam().raw), GetParam().text);
}

// Puts the same escaped value inside a double-quoted attribute, a single-quoted attribute and the
// element text. The value must therefore be safe under both quote styles and outside any
// attribute.
TEST_P(Escaping, RoundTripsThroughLoadXml) {
    const std::string& raw = GetParam().raw;
    const std::string xml = "<Case Name=\"" + platform::EscapeXmlAttribute(raw) + "\" Other='" +
                            platform::EscapeXmlAttribute(raw) + "'>" +
                            platform::EscapeXmlText(raw) + "</Case>";
    pugi::xml_document document;
    platform::XmlLoadResult result = LoadXml(xml, document);
    ASSERT_TRUE(result) << result.error << "\n" << xml;
    pugi::xml_node root = document.document_element();
    // Exactly two attributes shows that a value such as the Injection case closed no attribute
    // early and added none.
    EXPECT_EQ(std::distance(root.attributes_begin(), root.attributes_end()), 2)
        << "the value did not change the shape of the element";
    EXPECT_EQ(root.attribute("Name").value(), raw);
    EXPECT_EQ(root.attribute("Other").value(), raw);
    // text().get() reads the first text child, which must equal the raw string, including the CR
    // that EscapeXmlText wrote as &#13;.
    EXPECT_EQ(root.text().get(), raw);
    // The Injection value spells an "Injected" element; it must stay text and never become a child
    // node.
    EXPECT_FALSE(root.first_element_by_path("Injected"));
}

// Existing references are escaped again, so "&amp;" becomes "&amp;amp;" and loads back as the
// literal "&amp;". "]]>" has its ">" escaped in both forms. In text, CR becomes &#13; because XML
// parsers turn a raw CR or CRLF into LF. Valid UTF-8 multibyte sequences pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Xml, Escaping,
    testing::Values(EscapeCase{"Plain", "Design case", "Design case", "Design case"},
                    EscapeCase{"Quotes", "say \"hi\" 'there'",
                               "say &quot;hi&quot; &apos;there&apos;", "say \"hi\" 'there'"},
                    EscapeCase{"Markup", "a<b>c", "a&lt;b&gt;c", "a&lt;b&gt;c"},
                    EscapeCase{"Ampersand", "Tom & Jerry &amp;", "Tom &amp; Jerry &amp;amp;",
                               "Tom &amp; Jerry &amp;amp;"},
                    EscapeCase{"LineBreaks", "one\ntwo\r\nthree", "one&#10;two&#13;&#10;three",
                               "one\ntwo&#13;\nthree"},
                    EscapeCase{"Tab", "a\tb", "a&#9;b", "a\tb"},
                    EscapeCase{"Injection", "x\"/><Injected a=\"",
                               "x&quot;/&gt;&lt;Injected a=&quot;", "x\"/&gt;&lt;Injected a=\""},
                    EscapeCase{"CdataEnd", "]]>", "]]&gt;", "]]&gt;"},
                    EscapeCase{"NonAscii",
                               "Stra\xC3\x9F"
                               "e \xE2\x82\xAC \xF0\x9F\x98\x80",
                               "Stra\xC3\x9F"
                               "e \xE2\x82\xAC \xF0\x9F\x98\x80",
                               "Stra\xC3\x9F"
                               "e \xE2\x82\xAC \xF0\x9F\x98\x80"},
                    EscapeCase{"Empty", "", "", ""}),
    test_support::CaseName());

// The loaded input has a declaration, indentation and line breaks. The expected output has none of
// them, and it writes ">" in an attribute value as is while keeping "<" as &lt;.
TEST(XmlToString, IsCompact) {
    pugi::xml_document document;
    ASSERT_TRUE(LoadXml("<?xml version=\"1.0\"?>\n<Select>\n  <Option Value=\"12\" />\n"
                        "  <Option Value=\"&lt;13&gt;\"/>\n  <Note>a &amp; b</Note>\n</Select>\n",
                        document));
    EXPECT_EQ(platform::XmlToString(document),
              "<Select><Option Value=\"12\"/><Option Value=\"&lt;13>\"/>"
              "<Note>a &amp; b</Note></Select>");
    // Serializing one node gives only that element and its content, not the whole document.
    EXPECT_EQ(platform::XmlToString(document.document_element().child("Note")),
              "<Note>a &amp; b</Note>");
}

// Builds the tree through the pugi API rather than from text, so XmlToString itself must escape
// the quotes, "&", angle brackets and newline that LoadXml later decodes.
TEST(XmlToString, OfBuiltTreeLoadsBack) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Attributes");
    pugi::xml_node attribute = root.append_child("Attribute");
    attribute.append_attribute("Name") = "Tag \"A\" & <B>";
    attribute.text() = "line1\nline2";
    const std::string text = platform::XmlToString(document);

    pugi::xml_document reread;
    ASSERT_TRUE(LoadXml(text, reread)) << text;
    pugi::xml_node back = reread.document_element().child("Attribute");
    EXPECT_STREQ(back.attribute("Name").value(), "Tag \"A\" & <B>");
    EXPECT_STREQ(back.child_value(), "line1\nline2");
}

} // namespace
