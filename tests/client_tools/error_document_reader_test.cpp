/*
 * Checks how ErrorDocumentReader splits an error document into ErrorElement records and how
 * ErrorDocumentText turns them back into lines. Inputs come from three places: documents left by
 * real scopes through the scope_documents helpers, plain texts that are no document, and
 * hand-written strings that probe the scanner. An element holds description, source, activity, HR,
 * file and line as strings; unset fields stay empty, and elements compare field by field. As in
 * the dialog tests, the thread's error info is taken off before and after each test.
 */
#include "tests/client_tools/scope_documents.h"
#include "workspace_server/client_tools/error_document_reader.h"
#include "workspace_server/client_tools/error_document_text.h"

#include <functional>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using Elements = std::vector<ErrorElement>;

class ErrorDocumentReaderTest : public ::testing::Test {
protected:
    void SetUp() override { platform::GetErrorInfo(); }
    void TearDown() override { platform::GetErrorInfo(); }
};

TEST_F(ErrorDocumentReaderTest, DocumentsOfRealScopes) {
    // Set only when the located document is built, so that case's expected Line is "<line>" until
    // it is patched below.
    int line = 0;
    struct Case {
        const char* name;
        std::function<std::string()> document;
        Elements expected;
    };
    // In the records case the outer error object's own text is absent, and each record becomes one
    // element. Its HR comes out in lowercase hex, and its interface id, given in lowercase, comes
    // out uppercase after "OLEDB Interface::". The second record was given E_FAIL and reads
    // 0x80004005, the same code written as a number. In the last case double quotes come back as
    // apostrophes.
    const Case cases[] = {
        {"two-element chain",
         test_support::TwoElementChain,
         {{.description = "Workspace connection is not currently open",
           .activity = "refreshing the workspace",
           .hr = "E_FAIL"},
          {.description = "Workspace connection is not currently open", .hr = "E_FAIL"}}},
        {"located element",
         [&] { return test_support::LocatedElement(line); },
         {{.description = "No defined XML format for variant type",
           .source = "VariantUtil::FormatForXML",
           .hr = "E_INVALIDARG",
           .file = "client_tools/scope_documents.h",
           .line = "<line>"}}},
        {"provider records",
         test_support::RecordsDocument,
         {{.description = "Syntax error near 'FROM'", .source = "SQL engine", .hr = "0x80040e14"},
          {.description = "Second record",
           .source = "OLEDB Interface::{0C733A63-2A1C-11CE-ADE5-00AA0044773D}",
           .hr = "0x80004005"}}},
        {"quotes become apostrophes",
         test_support::QuotedMessage,
         {{.description = "The name 'P-101' is taken", .hr = "E_FAIL"}}},
    };
    // The document must be built before the patch loop, because building it is what writes the
    // real line number into line.
    for (const Case& c : cases) {
        std::string document = c.document();
        Elements expected = c.expected;
        for (ErrorElement& element : expected) {
            if (element.line == "<line>") {
                element.line = std::to_string(line);
            }
        }
        // A mismatch message includes the raw document the reader scanned.
        EXPECT_EQ(ErrorDocumentReader::Read(document), expected) << c.name << ": " << document;
    }
}

// A text that does not open with the element tag becomes one element whose description is the
// whole text, line breaks and quotes included. A single leading blank is enough for this, and an
// empty text gives no elements at all.
TEST_F(ErrorDocumentReaderTest, TextsThatAreNoErrorDocument) {
    const std::pair<std::string, Elements> cases[] = {
        {"", {}},
        {"Access is denied.", {{.description = "Access is denied."}}},
        {"Line one\r\nline \"two\" = x", {{.description = "Line one\r\nline \"two\" = x"}}},
        {" <VXError Desc=\"leading blank\" />",
         {{.description = " <VXError Desc=\"leading blank\" />"}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ErrorDocumentReader::Read(text), expected) << text;
    }
}

TEST_F(ErrorDocumentReaderTest, ScanningRulesOfTheScope) {
    const std::pair<std::string, Elements> cases[] = {
        // Names in any case; attributes the display does not know are passed over.
        {"<vxerror desc=\"lower\" hr=\"E_FAIL\" Extra=\"x\" />",
         {{.description = "lower", .hr = "E_FAIL"}}},
        // An element without Desc keeps its place, so the rows stay in document order.
        {"<VXError Src=\"s\" HR=\"E_FAIL\" />\r\n<VXError Desc=\"second\" />",
         {{.source = "s", .hr = "E_FAIL"}, {.description = "second"}}},
        // Values keep "=", "<" and "&" as they are: the document is not XML.
        {"<VXError Desc=\"a = b <c> & d\" Activity=\"x=y\" />",
         {{.description = "a = b <c> & d", .activity = "x=y"}}},
        // The first of two same-named attributes counts.
        {"<VXError Desc=\"first\" Desc=\"second\" />", {{.description = "first"}}},
        // A cut-off document keeps what it has.
        {"<VXError Desc=\"unterminated", {{.description = "unterminated"}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ErrorDocumentReader::Read(text), expected) << text;
    }
}

TEST_F(ErrorDocumentReaderTest, PlainTextHasOneLinePerElement) {
    int line = 0;
    // Built first so that line holds the real line number before the expected text uses it.
    std::string located = test_support::LocatedElement(line);
    // Each line is the description, then the element's non-empty fields in parentheses joined by
    // "; ", then "\n".
    EXPECT_EQ(ErrorDocumentText(ErrorDocumentReader::Read(test_support::TwoElementChain())),
              "Workspace connection is not currently open (Activity: refreshing the workspace; "
              "HR: E_FAIL)\nWorkspace connection is not currently open (HR: E_FAIL)\n");
    EXPECT_EQ(ErrorDocumentText(ErrorDocumentReader::Read(located)),
              "No defined XML format for variant type (Source: VariantUtil::FormatForXML; HR: "
              "E_INVALIDARG; File: client_tools/scope_documents.h; Line: " +
                  std::to_string(line) + ")\n");
    // A CR LF pair inside a description comes out as two spaces, so each element stays on one
    // line.
    EXPECT_EQ(ErrorDocumentText(ErrorDocumentReader::Read("two\r\nlines")), "two  lines\n");
    // With no description the line starts at the parenthesis.
    EXPECT_EQ(ErrorDocumentText(ErrorDocumentReader::Read("<VXError HR=\"E_FAIL\" />")),
              "(HR: E_FAIL)\n");
    // No elements give an empty text, not a blank line.
    EXPECT_EQ(ErrorDocumentText({}), "");
}

} // namespace
} // namespace workspace_server
