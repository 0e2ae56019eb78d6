#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Prints a plain text report through Qt's print support as the documents are printed: to the
// default printer when there is one, else into a PDF file of the documents folder, which is
// then opened. $EXPLORER_PRINT_TO_PDF (not empty) always chooses the PDF file.
class ReportPrinter {
public:
    explicit ReportPrinter(std::string title) : title_(std::move(title)) {}

    // The PDF file when the report went there; nullopt when a printer took it. Throws
    // std::runtime_error when neither accepted it.
    std::optional<std::filesystem::path> Print(const std::string& text) const;

    // $EXPLORER_DOCUMENTS_DIR, else the user's data folder's "explorer/documents".
    static std::filesystem::path DocumentsFolder();

private:
    std::string title_;
};
