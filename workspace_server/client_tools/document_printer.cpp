/*
 * Prints HTML or SVG through Qt, either to the default printer or into a PDF written with
 * DocumentFile::Write. PrintHtml and PrintSvg first require a GUI application, then hand Print a
 * painting callback. Print picks the device, sets A4 with 15 mm margins and the orientation, and
 * runs the callback once. A printer job answers no path; a PDF answers pdfPath_.
 */
#include "workspace_server/client_tools/document_printer.h"

#include "platform/user_folders.h"
#include "workspace_server/client_tools/document_file.h"
#include "workspace_server/services/core/service_operation.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgRenderer>
#include <QTextDocument>

namespace workspace_server {
namespace {

bool HasPrinter() {
    // Any non-empty path in the variable forces PDF output, even when a printer exists.
    if (!platform::PathFromVariable(DocumentPrinter::kPdfVariable).empty()) {
        return false;
    }
    return !QPrinterInfo::defaultPrinter().isNull();
}

void SetUp(QPagedPaintDevice& device, bool landscape) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

void RequireGuiApplication() {
    // qobject_cast gives null both when there is no application object and when there is only a
    // plain QCoreApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        ThrowServiceError(E_UNEXPECTED,
                          "Printing needs the program's user interface, which this process lacks");
    }
}

} // namespace

DocumentPrinter::DocumentPrinter(std::filesystem::path pdfPath, std::string title)
    : pdfPath_(std::move(pdfPath)), title_(std::move(title)) {}

std::optional<std::filesystem::path> DocumentPrinter::Print(bool landscape, const Painter& paint) {
    if (HasPrinter()) {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setDocName(QString::fromStdString(title_));
        SetUp(printer, landscape);
        paint(printer);
        // The printer's state is read only after painting, so a job the printer refused surfaces
        // here as E_FAIL.
        if (printer.printerState() == QPrinter::Error) {
            ThrowServiceError(E_FAIL, "The printer \"" + printer.printerName().toStdString() +
                                          "\" did not accept \"" + title_ + "\"");
        }
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope, so it is finished and destroyed before the buffer is
        // read.
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(title_));
        writer.setCreator("Explorer");
        writer.setResolution(300);
        SetUp(writer, landscape);
        paint(writer);
    }
    // An empty buffer means nothing was painted, so no empty PDF is written.
    if (buffer.data().isEmpty()) {
        ThrowServiceError(E_FAIL, "\"" + title_ + "\" could not be printed to a PDF file");
    }
    DocumentFile::Write(pdfPath_, std::string_view(buffer.data().constData(),
                                                   static_cast<std::size_t>(buffer.size())));
    return pdfPath_;
}

std::optional<std::filesystem::path> DocumentPrinter::PrintHtml(const std::string& html) {
    RequireGuiApplication();
    return Print(false, [&](QPagedPaintDevice& device) {
        QTextDocument document;
        document.setHtml(QString::fromStdString(html));
        document.print(&device);
    });
}

std::optional<std::filesystem::path> DocumentPrinter::PrintSvg(const std::string& svg) {
    RequireGuiApplication();
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid()) {
        ThrowServiceError(E_FAIL, "The drawing of \"" + title_ + "\" cannot be printed");
    }
    QSizeF size = renderer.viewBoxF().size();
    // A 420 by 297 view box prints in landscape. The drawing is scaled to the largest size that
    // keeps its proportions within the page, and placed at the page's top left.
    return Print(size.width() > size.height(), [&](QPagedPaintDevice& device) {
        QPainter painter(&device);
        QRectF page = painter.viewport();
        QSizeF fitted = size.scaled(page.size(), Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(page.topLeft(), fitted));
    });
}

} // namespace workspace_server
