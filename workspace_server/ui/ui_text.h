#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace workspace_server {

// The one place where the server's UTF-8 text meets the widgets' QString.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8String(const QString& text) {
    return text.toStdString();
}

} // namespace workspace_server
