/*
 * Checks that DocumentPrinter turns an HTML page and an SVG drawing into a PDF at the path it was
 * built with. It also checks that an unreadable drawing or an unreachable folder comes back as a
 * StorageError. Each test gets its own temporary folder and runs with
 * DocumentPrinter::kPdfVariable set to "1".
 */
#include "tests/client_tools_headless/file_contents.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/client_tools/document_printer.h"
#include "workspace_server/services/documents/file_system_error.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

namespace workspace_server {
namespace {

using test_support::ReadFile;

class DocumentPrinterTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ScopedEnv printToPdf{DocumentPrinter::kPdfVariable, "1"};
};

TEST_F(DocumentPrinterTest, PrintsPagesAndDrawingsIntoAPdf) {
    DocumentPrinter printer(dir / "out.pdf", "Sheet");
    struct Case {
        const char* what;
        std::function<std::optional<std::filesystem::path>()> print;
    };
    const Case cases[] = {
        {"page", [&] { return printer.PrintHtml("<html><body><h1>DS-P-101A</h1></body></html>"); }},
        {"drawing",
         [&] {
             return printer.PrintSvg("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 420 "
                                     "297'><rect width='100' height='50'/></svg>");
         }},
    };
    for (const Case& c : cases) {
        // Deleting the file first means the checks below can only pass on a PDF written by this
        // case, not one left by the case before.
        std::filesystem::remove(dir / "out.pdf");
        // The print call returns the path it wrote, so a match also shows the file went where the
        // printer was told.
        EXPECT_EQ(c.print(), dir / "out.pdf") << c.what;
        std::string pdf = ReadFile(dir / "out.pdf");
        // A PDF starts with the "%PDF-" header and ends with an "%%EOF" marker, so finding both
        // shows the file is complete and not just created.
        EXPECT_TRUE(pdf.starts_with("%PDF-")) << c.what;
        EXPECT_NE(pdf.find("%%EOF"), std::string::npos) << c.what;
    }
}

TEST_F(DocumentPrinterTest, ADrawingQtCannotReadIsAFailure) {
    DocumentPrinter printer(dir / "out.pdf", "Sheet");
    try {
        printer.PrintSvg("<svg");
        FAIL();
    } catch (const StorageError& error) {
        EXPECT_EQ(error.Code(), E_FAIL);
    }
    // Failing on the drawing must leave no partial PDF behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

TEST_F(DocumentPrinterTest, APdfIntoAMissingFolderIsAFailure) {
    DocumentPrinter printer(dir / "missing" / "out.pdf", "Sheet");
    try {
        printer.PrintHtml("<p>x</p>");
        FAIL();
    } catch (const StorageError& error) {
        // A folder that does not exist is reported as path-not-found, not as the generic E_FAIL.
        EXPECT_EQ(error.Code(), STG_E_PATHNOTFOUND);
    }
}

} // namespace
} // namespace workspace_server
