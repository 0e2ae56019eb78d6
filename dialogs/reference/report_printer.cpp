/*
 * Prints a plain-text report. Print lays the text out in a QTextDocument on A4 with 15 mm margins.
 * It sends the document to the default printer when HasPrinter allows, else writes a PDF named
 * after the title into DocumentsFolder and returns its path. Failure on either path throws
 * std::runtime_error.
 */
#include "dialogs/reference/report_printer.h"

#include "platform/user_folders.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <stdexcept>

namespace {

void SetUp(QPagedPaintDevice& device) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

// A non-empty EXPLORER_PRINT_TO_PDF overrides even an available default printer.
bool HasPrinter() {
    return platform::PathFromVariable("EXPLORER_PRINT_TO_PDF").empty() &&
           !QPrinterInfo::defaultPrinter().isNull();
}

} // namespace

std::filesystem::path ReportPrinter::DocumentsFolder() {
    std::filesystem::path folder = platform::PathFromVariable("EXPLORER_DOCUMENTS_DIR");
    return folder.empty() ? platform::UserDataFolder() / "explorer" / "documents" : folder;
}

std::optional<std::filesystem::path> ReportPrinter::Print(const std::string& text) const {
    QTextDocument document;
    document.setPlainText(QString::fromStdString(text));
    if (HasPrinter()) {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setDocName(QString::fromStdString(title_));
        SetUp(printer);
        document.print(&printer);
        // Only the printer's error state is checked; a job the printer took returns nullopt.
        if (printer.printerState() == QPrinter::Error) {
            throw std::runtime_error("The printer \"" + printer.printerName().toStdString() +
                                     "\" did not accept \"" + title_ + "\"");
        }
        return std::nullopt;
    }
    // The title becomes the file name: a title "Usage" gives "Usage.pdf" in the documents folder.
    std::filesystem::path path = DocumentsFolder() / (title_ + ".pdf");
    std::error_code error;
    // A failure to create the folder is not raised here; the file check below catches a PDF that
    // was never written.
    std::filesystem::create_directories(path.parent_path(), error);
    {
        // The writer lives in its own block so it is destroyed, closing the file, before the file
        // is checked.
        QPdfWriter writer(QString::fromStdString(path.string()));
        writer.setTitle(QString::fromStdString(title_));
        writer.setCreator("Explorer");
        SetUp(writer);
        document.print(&writer);
    }
    // A missing or zero-length file counts as failure.
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path) == 0) {
        throw std::runtime_error("\"" + title_ + "\" could not be printed to a PDF file");
    }
    return path;
}
