#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QPagedPaintDevice;

namespace workspace_server {

// Prints through Qt's print support: to the default printer when the system has one,
// else into a PDF file. Setting $EXPLORER_PRINT_TO_PDF (to anything but empty) always
// prints into the PDF file. Needs the program's user interface (a GUI application):
// E_UNEXPECTED without one.
class DocumentPrinter {
public:
    static constexpr const char* kPdfVariable = "EXPLORER_PRINT_TO_PDF";

    // `pdfPath`: where the PDF goes when there is no printer; `title` names the print job.
    DocumentPrinter(std::filesystem::path pdfPath, std::string title);

    // Answers the PDF file when the pages went there rather than to a printer.
    std::optional<std::filesystem::path> PrintHtml(const std::string& html);
    // The drawing scaled to fit one page, turned to landscape when it is wider than high.
    std::optional<std::filesystem::path> PrintSvg(const std::string& svg);

private:
    using Painter = std::function<void(QPagedPaintDevice&)>;
    std::optional<std::filesystem::path> Print(bool landscape, const Painter& paint);

    std::filesystem::path pdfPath_;
    std::string title_;
};

} // namespace workspace_server
