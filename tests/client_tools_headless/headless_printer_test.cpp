#include "tests/support/temp_dir.h"
#include "workspace_server/client_tools/document_printer.h"
#include "workspace_server/storage/storage_error.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

// Printing lays out text with the window system's fonts: without a GUI application it
// fails with its own error instead of crashing, and writes no file.
TEST(HeadlessPrinterTest, FailsWithoutAGuiApplication) {
    test_support::TempDir dir;
    for (bool withCoreApplication : {false, true}) {
        int argc = 1;
        char name[] = "headless";
        char* argv[] = {name, nullptr};
        std::unique_ptr<QCoreApplication> core;
        if (withCoreApplication) {
            core = std::make_unique<QCoreApplication>(argc, argv);
        }
        DocumentPrinter printer(dir / "out.pdf", "Datasheets");
        for (int kind = 0; kind < 2; ++kind) {
            try {
                kind == 0 ? printer.PrintHtml("<html><body>x</body></html>")
                          : printer.PrintSvg("<svg viewBox='0 0 10 10'/>");
                ADD_FAILURE() << withCoreApplication << kind;
            } catch (const StorageError& error) {
                EXPECT_EQ(error.Code(), E_UNEXPECTED);
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

} // namespace
} // namespace workspace_server
