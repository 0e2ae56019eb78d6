/*
 * Tests ErrorDocumentScanner, which yields one attribute per Next call from a text of VXError
 * elements and tags each with the zero-based index of its element. ScanAll drains a scanner into
 * owned values, so whole results can be compared as vectors. Other tests show that a caller may
 * stop early, that Next keeps returning false at the end, and that IsErrorDocument checks only the
 * start of the text, ignoring case.
 */
#include "platform/error_document_scanner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

// Name and value are copied into strings because the loop reuses one attribute for every Next
// call.
struct Scanned {
    std::size_t element;
    std::string name;
    std::string value;
    bool operator==(const Scanned&) const = default;
};

std::vector<Scanned> ScanAll(std::string_view document) {
    std::vector<Scanned> scanned;
    ErrorDocumentScanner scanner(document);
    ErrorAttribute attribute;
    while (scanner.Next(attribute)) {
        scanned.push_back(
            {attribute.element, std::string(attribute.name), std::string(attribute.value)});
    }
    return scanned;
}

// An element without attributes still counts toward the index, so "third" is element 2. A
// lower-case element name is accepted. A quoted value keeps <, > and & as written. An unterminated
// value runs to the end of the text, and a bare "Desc=" gives an empty value.
TEST(ErrorDocumentScannerTest, AttributesWithTheirElementInDocumentOrder) {
    const std::pair<std::string, std::vector<Scanned>> cases[] = {
        {"", {}},
        {"<VXError />", {}},
        {"<VXError Desc=\"a\" HR=\"E_FAIL\" />\r\n<vxerror  Src=\"s\" />",
         {{0, "Desc", "a"}, {0, "HR", "E_FAIL"}, {1, "Src", "s"}}},
        {"<VXError Src=\"s\" />\r\n<VXError />\r\n<VXError Desc=\"third\" />",
         {{0, "Src", "s"}, {2, "Desc", "third"}}},
        {"<VXError Desc=\"a = <b> & c\" />", {{0, "Desc", "a = <b> & c"}}},
        {"<VXError Desc=\"cut off", {{0, "Desc", "cut off"}}},
        {"<VXError Desc=", {{0, "Desc", ""}}},
    };
    for (const auto& [document, expected] : cases) {
        EXPECT_EQ(ScanAll(document), expected) << document;
    }
}

TEST(ErrorDocumentScannerTest, TheCallerStopsWhenItHasWhatItNeeds) {
    ErrorDocumentScanner scanner("<VXError Desc=\"first\" />\r\n<VXError Desc=\"second\" />");
    ErrorAttribute attribute;
    ASSERT_TRUE(scanner.Next(attribute));
    EXPECT_EQ(attribute.value, "first");
    ASSERT_TRUE(scanner.Next(attribute));
    EXPECT_EQ(attribute.value, "second");
    EXPECT_EQ(attribute.element, 1u);
    EXPECT_FALSE(scanner.Next(attribute));
    // Once exhausted, further calls keep returning false.
    EXPECT_FALSE(scanner.Next(attribute)) << "stays at the end";
}

// A leading blank or a truncated name fails, while the bare name in any case passes.
TEST(ErrorDocumentScannerTest, AnErrorDocumentBeginsWithTheElementNameInAnyCase) {
    EXPECT_TRUE(ErrorDocumentScanner::IsErrorDocument("<VXError Desc=\"x\" />"));
    EXPECT_TRUE(ErrorDocumentScanner::IsErrorDocument("<vxERROR"));
    EXPECT_FALSE(ErrorDocumentScanner::IsErrorDocument(" <VXError"));
    EXPECT_FALSE(ErrorDocumentScanner::IsErrorDocument("<VXErr"));
    EXPECT_FALSE(ErrorDocumentScanner::IsErrorDocument(""));
}

} // namespace
} // namespace platform
