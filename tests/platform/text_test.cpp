/*
 * Tests the text helpers: printf-style formatting into a std::string of any length, case folding
 * and comparison that touch only ASCII letters, conversion between UTF-8 and UTF-16, counting
 * UTF-16 code units of UTF-8 text, and finding the first invalid UTF-8 byte. Decoding replaces bad
 * input with U+FFFD rather than failing. The parameterized tables pin down how many replacements
 * each kind of fault gives and where the first fault is reported. They also check, case by case,
 * that the code-unit count agrees with the size ToUtf16 produces.
 */
#include "platform/text.h"
#include "tests/support/case_name.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using platform::Format;

// An empty %s argument and a pattern without arguments both pass through unchanged.
TEST(Format, ShortText) {
    EXPECT_EQ(Format("<Option Value=\"%d\" />", 42), "<Option Value=\"42\" />");
    EXPECT_EQ(Format("%s::%s", "CZOVezazuzeDoc", "GetSubFolders"), "CZOVezazuzeDoc::GetSubFolders");
    EXPECT_EQ(Format("%s", ""), "");
    EXPECT_EQ(Format("no arguments"), "no arguments");
}

TEST(Format, LongTextIsNotCut) {
    const std::string name(1500, 'x');
    const std::string text = Format("<Case Name=\"%s\" Index=\"%d\"/>", name.c_str(), 7);
    // 25 is the fixed part of the pattern: 12 characters before the name, 9 between it and the
    // index, 1 for the digit 7 and 3 at the end, so all 1500 name characters must survive.
    EXPECT_EQ(text.size(), name.size() + 25);
    EXPECT_EQ(text, "<Case Name=\"" + name + "\" Index=\"7\"/>");
}

TEST(Format, VeryLongText) {
    const std::string part(70000, 'a');
    // The result is 140001 characters, and each half alone is longer than 65535.
    const std::string text = Format("%s|%s", part.c_str(), part.c_str());
    EXPECT_EQ(text, part + "|" + part);
}

// Format copies the bytes of a %s argument as they are, without reading them as characters.
TEST(Format, KeepsEmbeddedMultibyteText) {
    EXPECT_EQ(Format("[%s]", "\xC2\xB0"
                             "C"),
              "[\xC2\xB0"
              "C]");
}

// equals is checked in both orders, while startsWith uses a as the text and b as the prefix.
struct CaseCompare {
    std::string a;
    std::string b;
    bool equals;
    bool startsWith; // a starts with b
};

void PrintTo(const CaseCompare& c, std::ostream* os) {
    *os << '"' << c.a << "\" vs \"" << c.b << '"';
}

class CaseInsensitive : public testing::TestWithParam<CaseCompare> {};

TEST_P(CaseInsensitive, ComparesAsciiLettersOnly) {
    const CaseCompare& c = GetParam();
    // Equality must be symmetric, so each pair is also tried reversed.
    EXPECT_EQ(platform::IEquals(c.a, c.b), c.equals);
    EXPECT_EQ(platform::IEquals(c.b, c.a), c.equals);
    EXPECT_EQ(platform::IStartsWith(c.a, c.b), c.startsWith);
}

// An empty prefix starts every text, including empty text. The bracket pairs and the @ and
// backquote pair differ by exactly 32, as upper and lower letters do, but they are not letters and
// must not match. The two-byte pair must not match either, since only ASCII letters fold.
INSTANTIATE_TEST_SUITE_P(
    Text, CaseInsensitive,
    testing::Values(CaseCompare{"Software", "SOFTWARE", true, true},
                    CaseCompare{"FolderColumns", "foldercolumns", true, true},
                    CaseCompare{"", "", true, true}, CaseCompare{"abc", "", false, true},
                    CaseCompare{"", "abc", false, false},
                    CaseCompare{"<VXError>", "<vxerror", false, true},
                    CaseCompare{"Settings", "Setting", false, true},
                    CaseCompare{"Setting", "Settings", false, false},
                    CaseCompare{"Area 100", "area 1", false, true},
                    CaseCompare{"a[", "A{", false, false}, // '[' and '{' differ by 32 too
                    CaseCompare{"a@", "A`", false, false},
                    CaseCompare{"\xC3\x84", "\xC3\xA4", false, false}, // only ASCII folds
                    CaseCompare{"x1-Y", "X1-y", true, true}));

TEST(CaseConversion, AsciiOnly) {
    // Only A to Z and a to z change. Brackets, digits and the neighbours of the letter ranges
    // stay, and bytes above 127 are left alone.
    EXPECT_EQ(platform::ToLowerAscii("Equipment By TYPE [1]"), "equipment by type [1]");
    EXPECT_EQ(platform::ToUpperAscii("Equipment by type @`{"), "EQUIPMENT BY TYPE @`{");
    EXPECT_EQ(platform::ToLowerAscii("\xC3\x84"), "\xC3\x84");
}

struct Utf8Case {
    std::string name;
    std::string utf8;
    std::u16string utf16;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8RoundTrip : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8RoundTrip, BothWays) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(platform::ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(platform::ToUtf8(c.utf16), c.utf8);
    // Utf16Length counts without converting and must equal the size ToUtf16 actually produces.
    EXPECT_EQ(platform::Utf16Length(c.utf8), c.utf16.size());
    // npos means no invalid byte was found.
    EXPECT_EQ(platform::FindInvalidUtf8(c.utf8), std::string::npos);
}

// The cases sit at the edges of each encoded length: the last three-byte value, both sides of the
// surrogate range, and the first and last values that need four bytes and so two UTF-16 units.
// There is also an embedded NUL, which must not end the text.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf8RoundTrip,
    testing::Values(Utf8Case{"Empty", "", u""}, Utf8Case{"Ascii", "P-101A", u"P-101A"},
                    Utf8Case{"Nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                    Utf8Case{"TwoBytes",
                             "25 \xC2\xB0"
                             "C",
                             u"25 \u00B0C"},
                    Utf8Case{"ThreeBytes", "\xE2\x82\xAC 5", u"\u20AC 5"},
                    Utf8Case{"BmpEdge", "\xEF\xBF\xBF", u"\uFFFF"},
                    Utf8Case{"BeforeSurrogates", "\xED\x9F\xBF", u"\uD7FF"},
                    Utf8Case{"AfterSurrogates", "\xEE\x80\x80", u"\uE000"},
                    Utf8Case{"OutsideBmp", "x\xF0\x9F\x98\x80y", u"x\U0001F600y"},
                    Utf8Case{"FirstOutsideBmp", "\xF0\x90\x80\x80", u"\U00010000"},
                    Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                    Utf8Case{"Mixed", "\xC3\xA9\xE6\xB0\xB4\xF0\x9D\x84\x9E",
                             u"\u00E9\u6C34\U0001D11E"}),
    test_support::CaseName());

struct InvalidUtf8Case {
    std::string name;
    std::string utf8;
    std::u16string utf16;
};

void PrintTo(const InvalidUtf8Case& c, std::ostream* os) {
    *os << c.name;
}

class InvalidUtf8 : public testing::TestWithParam<InvalidUtf8Case> {};

TEST_P(InvalidUtf8, BecomesReplacementCharacter) {
    const InvalidUtf8Case& c = GetParam();
    EXPECT_EQ(platform::ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(platform::Utf16Length(c.utf8), c.utf16.size());
    // In every case the first byte outside ASCII begins the fault.
    auto firstNonAscii = std::find_if(c.utf8.begin(), c.utf8.end(),
                                      [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    // For LoneContinuation that position is 1. For TruncatedAtEnd it is 2.
    EXPECT_EQ(platform::FindInvalidUtf8(c.utf8),
              static_cast<std::size_t>(firstNonAscii - c.utf8.begin()));
    // What comes back is valid UTF-8 of the same characters.
    EXPECT_EQ(platform::ToUtf16(platform::ToUtf8(c.utf16)), c.utf16);
}

// A byte that can start no sequence is replaced on its own, so the five-byte lead and its four
// continuation bytes give five replacements, and OverlongTwoBytes gives two. A sequence cut short
// by the end or by a byte that is no continuation gives one replacement for the whole fragment.
// Decoding then restarts at the byte that stopped it, which is why LeadThenLead still decodes its
// second character.
INSTANTIATE_TEST_SUITE_P(
    Text, InvalidUtf8,
    testing::Values(InvalidUtf8Case{"LoneContinuation", "a\x80z", u"a\uFFFDz"},
                    InvalidUtf8Case{"InvalidByte", "a\xFFz", u"a\uFFFDz"},
                    InvalidUtf8Case{"FiveByteLead", "a\xF8\x88\x80\x80\x80z",
                                    u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDz"},
                    InvalidUtf8Case{"OverlongTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    InvalidUtf8Case{"TruncatedAtEnd", "ab\xE2\x82", u"ab\uFFFD"},
                    InvalidUtf8Case{"TruncatedBeforeAscii", "\xE2\x82z", u"\uFFFDz"},
                    InvalidUtf8Case{"LeadThenLead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"}),
    test_support::CaseName());

// Sequences that are well built but mean no character: how many replacement characters
// they give is a decoder's choice, but nothing else comes out and what follows survives.
class MeaninglessUtf8 : public testing::TestWithParam<std::string> {};

TEST_P(MeaninglessUtf8, GivesOnlyReplacementCharacters) {
    // The z is appended to show that decoding resumes after the bad sequence.
    const std::u16string decoded = platform::ToUtf16(GetParam() + "z");
    // Requires at least one replacement plus the z, so back() and the search below have something
    // to look at.
    ASSERT_GE(decoded.size(), 2u);
    EXPECT_EQ(decoded.back(), u'z');
    // The first code unit that is not U+FFFD must be the final z, at index size - 1.
    EXPECT_EQ(decoded.find_first_not_of(u'\uFFFD'), decoded.size() - 1);
    EXPECT_EQ(platform::Utf16Length(GetParam() + "z"), decoded.size());
    // The two ASCII bytes put the expected fault position at 2, the first byte of the sequence.
    EXPECT_EQ(platform::FindInvalidUtf8("ok" + GetParam()), 2u);
}

INSTANTIATE_TEST_SUITE_P(Text, MeaninglessUtf8,
                         testing::Values("\xE0\x80\xAF",     // overlong "/" in three bytes
                                         "\xF0\x80\x80\xAF", // overlong "/" in four bytes
                                         "\xED\xA0\x80",     // an encoded surrogate
                                         "\xF4\x90\x80\x80", // beyond U+10FFFF
                                         "\xF5\x80\x80\x80"));

struct InvalidUtf16Case {
    std::string name;
    std::u16string utf16;
    std::string utf8;
};

void PrintTo(const InvalidUtf16Case& c, std::ostream* os) {
    *os << c.name;
}

class InvalidUtf16 : public testing::TestWithParam<InvalidUtf16Case> {};

TEST_P(InvalidUtf16, LoneSurrogateBecomesReplacementCharacter) {
    EXPECT_EQ(platform::ToUtf8(GetParam().utf16), GetParam().utf8);
}

// A high surrogate counts only when a low one follows it. In HighThenPair the first high is
// therefore lone and becomes one three-byte replacement, and the next two form a pair that encodes
// as four bytes. A low surrogate first, as in Reversed, is lone as well.
INSTANTIATE_TEST_SUITE_P(
    Text, InvalidUtf16,
    testing::Values(InvalidUtf16Case{"LoneHigh", u"a\xD83Dz", "a\xEF\xBF\xBDz"},
                    InvalidUtf16Case{"HighAtEnd", u"a\xD83D", "a\xEF\xBF\xBD"},
                    InvalidUtf16Case{"LoneLow", u"a\xDE00z", "a\xEF\xBF\xBDz"},
                    InvalidUtf16Case{"Reversed", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                    InvalidUtf16Case{"HighThenPair", u"\xD83D\xD83D\xDE00",
                                     "\xEF\xBF\xBD\xF0\x9F\x98\x80"}),
    test_support::CaseName());

TEST(Utf16Length, CountsCodeUnits) {
    EXPECT_EQ(platform::Utf16Length(""), 0u);
    EXPECT_EQ(platform::Utf16Length("Pump"), 4u);
    EXPECT_EQ(platform::Utf16Length("\xC3\xA9t\xC3\xA9"), 3u) << "two-byte characters count once";
    EXPECT_EQ(platform::Utf16Length("\xF0\x9F\x98\x80"), 2u) << "outside the plane counts twice";
    const std::string header(62, 'h');
    EXPECT_EQ(platform::Utf16Length(header), 62u);
    // 62 ASCII bytes followed by one three-byte sequence count 63 units, so the sequence still
    // counts once after a long ASCII run.
    EXPECT_EQ(platform::Utf16Length(header + "\xE2\x82\xAC"), 63u);
}

} // namespace
