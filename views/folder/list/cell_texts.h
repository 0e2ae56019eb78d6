#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The value of a plain decimal of at most nine digits ("-12", "007"), which every reading
// of a number takes the same way; nothing for any other text.
std::optional<std::int32_t> PlainDecimal(std::string_view text);

// The displayed text of a folder-contents value: reals and dates in the locale's formats;
// nothing when Data cannot be read as its DataType.
std::optional<QString> CellText(std::string_view data, std::string_view dataType,
                                const QLocale& locale);

// The cell texts of one read. A column whose values repeat (a class, a status, a flag)
// converts each distinct value once and shares its text between the rows; a column of
// distinct values (names, OIDs) stops being remembered after a few hundred of them. The
// texts given must outlive the object (they are views into the parsed reply).
class CellTexts {
public:
    explicit CellTexts(QLocale locale) : locale_(std::move(locale)) {}

    std::optional<QString> Text(std::size_t column, std::string_view data,
                                std::string_view dataType);
    // A row's Kind as its cells carry it: rows of one kind, most often all of them, share
    // the text.
    const QString& Kind(std::string_view kind);

private:
    static constexpr std::size_t kDistinctValues = 256;
    using Key = std::pair<std::string_view, std::string_view>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Column {
        bool active = true;
        Key last; // the value of the previous row, most often the next one's too
        QString lastText;
        std::unordered_map<Key, QString, KeyHash> texts;
    };

    QLocale locale_;
    std::vector<Column> columns_;
    std::string lastKind_;
    QString lastKindText_;
};
