#pragma once

#include <QString>
#include <string>
#include <string_view>

// Where the shell's UTF-8 text meets the widgets' QString.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}
