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

// A name from the workspace or the user as a menu entry, a button or a tab shows it: a
// single "&" there would underline the next letter as a mnemonic and vanish itself.
inline QString LiteralMnemonicText(QString text) {
    return text.replace(QChar(u'&'), QStringLiteral("&&"));
}

inline QString LiteralMnemonicText(std::string_view text) {
    return LiteralMnemonicText(ToQString(text));
}
