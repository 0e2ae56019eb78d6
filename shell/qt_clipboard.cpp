/*
 * Maps named clipboard formats to MIME types and moves raw bytes between them and the system
 * clipboard. A Set replaces everything on the clipboard with one bundle that holds each given
 * format. Reads look up a single format by its MIME type.
 */
#include "shell/qt_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

std::string QtClipboard::MimeTypeOf(const std::string& format) {
    return platform::ClipboardMimeType(format);
}

void QtClipboard::SetData(const std::map<std::string, std::vector<std::uint8_t>>& formats) {
    // An empty map still replaces the clipboard contents with an empty bundle.
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : formats) {
        data->setData(QString::fromStdString(MimeTypeOf(format)),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size())));
    }
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

bool QtClipboard::HasFormat(const std::string& format) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Without clipboard data the answer is false.
    return data && data->hasFormat(QString::fromStdString(MimeTypeOf(format)));
}

std::optional<std::vector<std::uint8_t>> QtClipboard::GetData(const std::string& format) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QString type = QString::fromStdString(MimeTypeOf(format));
    if (!data || !data->hasFormat(type)) {
        return std::nullopt;
    }
    QByteArray bytes = data->data(type);
    // The bytes are copied into a new vector. An absent format gives nothing, which is distinct
    // from present but empty.
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
