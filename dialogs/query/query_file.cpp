/*
 * Reads and writes the query editor's files through Qt. Read loads the bytes, keeps them if they
 * are valid UTF-8 or else takes each byte as a Latin-1 character, then rewrites every line ending
 * as CR LF. Write hands the text to QSaveFile, which replaces the target only when commit
 * succeeds. Both report failure through the caller's error string, using Qt's message.
 */
#include "dialogs/query/query_file.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <string_view>

namespace {

// The decoded text is thrown away, because decoding here only tests whether the bytes are valid.
// Valid input comes back unchanged; otherwise each byte becomes one Latin-1 character, re-encoded
// as UTF-8.
std::string ToUtf8(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text =
        utf8(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) {
        return bytes;
    }
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

QString FileName(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

// Splits at LF and drops one CR before it, so "a\nb\r\nc" gives "a\r\nb\r\nc\r\n". A last line
// without LF still gains CR LF, and empty input stays empty.
std::string QueryFile::TextOf(const std::string& bytes) {
    const std::string utf8 = ToUtf8(bytes);
    std::string text;
    text.reserve(utf8.size() + utf8.size() / 16);
    std::string_view rest = utf8;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        text.append(line).append("\r\n");
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return text;
}

std::optional<std::string> QueryFile::Read(const std::filesystem::path& path, std::string& error) {
    QFile file(FileName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString().toStdString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString().toStdString();
        return std::nullopt;
    }
    return TextOf(bytes.toStdString());
}

bool QueryFile::Write(const std::filesystem::path& path, const std::string& text,
                      std::string& error) {
    // Written beside the file under another name and renamed over it once complete.
    QSaveFile file(FileName(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}
