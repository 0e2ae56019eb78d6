/*
 * Turns the Data and DataType texts of a folder-contents reply into display strings. PlainDecimal
 * reads short integers directly, and CellText falls back to the platform Variant conversion.
 * CellTexts remembers results per column, so rows that repeat a value share one converted QString.
 * Its keys are views into the caller's text, so a CellTexts object must not outlive the parsed
 * reply.
 */
#include "views/folder/list/cell_texts.h"

#include "platform/hresult.h"
#include "platform/variant.h"

#include <QDateTime>
#include <cmath>
#include <functional>
#include <string>

namespace {

QDateTime ToDateTime(platform::DateValue date) {
    // Days since 1899-12-30; the fraction is the time of day, also before that day.
    const double whole = std::trunc(date.days);
    // The fraction's magnitude is used, so -1.25 gives day -1 at 06:00 (0.25 × 86400 = 21600 s);
    // rounding to whole seconds absorbs floating error in the fraction.
    const auto seconds = static_cast<int>(std::lround(std::fabs(date.days - whole) * 86400.0));
    return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(whole)),
                     QTime(0, 0).addSecs(seconds));
}

QString DateText(platform::DateValue date, const QLocale& locale) {
    const QDateTime value = ToDateTime(date);
    // A whole-day value such as 3.0 has midnight as its time and shows only its short date.
    if (value.time() == QTime(0, 0)) {
        return locale.toString(value.date(), QLocale::ShortFormat);
    }
    return locale.toString(value, QLocale::ShortFormat);
}

} // namespace

std::optional<std::int32_t> PlainDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    // Nine digits at most keep value * 10 inside int32, since 999999999 is the largest possible;
    // "", "-" and longer texts return nothing and go to the slower conversion.
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return negative ? -value : value;
}

std::optional<QString> CellText(std::string_view data, std::string_view dataType,
                                const QLocale& locale) {
    // Empty Data is an empty cell whatever its DataType, never a conversion failure.
    if (data.empty()) {
        return QString();
    }
    // Builds a Variant from a copy of the text and asks ChangeType for the target type; a failed
    // HRESULT becomes nothing, which callers report as an unreadable value.
    auto convert = [&](platform::VarType target) -> std::optional<platform::Variant> {
        platform::Variant out;
        if (Failed(platform::ChangeType(platform::Variant(std::string(data)), target, out))) {
            return std::nullopt;
        }
        return out;
    };
    using platform::VarType;
    if (dataType == "Boolean") {
        // The two canonical spellings pass through unconverted; any other spelling the conversion
        // accepts comes out as "True" or "False".
        if (data == "True" || data == "False") {
            return QString::fromLatin1(data.data(), static_cast<qsizetype>(data.size()));
        }
        auto value = convert(VarType::Bool);
        return value ? std::optional(QString(value->Bool() ? "True" : "False")) : std::nullopt;
    }
    if (dataType == "Integer") {
        // Plain decimals skip the conversion: "007" prints as "7".
        if (std::optional<std::int32_t> plain = PlainDecimal(data)) {
            return QString::number(*plain);
        }
        auto value = convert(VarType::Int32);
        return value ? std::optional(QString::number(value->Int())) : std::nullopt;
    }
    if (dataType == "Real") {
        auto value = convert(VarType::Double);
        // Up to 15 significant digits with the locale's decimal point; grouping follows the number
        // options the locale was given.
        return value ? std::optional(locale.toString(value->Double(), 'g', 15)) : std::nullopt;
    }
    if (dataType == "Date") {
        auto value = convert(VarType::Date);
        return value ? std::optional(DateText(value->Date(), locale)) : std::nullopt;
    }
    // Any other DataType, an empty one included, shows its UTF-8 text unchanged.
    return QString::fromUtf8(data.data(), static_cast<qsizetype>(data.size()));
}

std::size_t CellTexts::KeyHash::operator()(const Key& key) const {
    // Hashes by content, so equal texts at different addresses share one entry.
    return std::hash<std::string_view>()(key.first) * 31 +
           std::hash<std::string_view>()(key.second);
}

std::optional<QString> CellTexts::Text(std::size_t column, std::string_view data,
                                       std::string_view dataType) {
    if (column >= columns_.size()) {
        columns_.resize(column + 1);
    }
    Column& remembered = columns_[column];
    const Key key{data, dataType};
    // The data() test keeps a column's default Key, whose views are null, from matching an empty
    // value pair on the first call.
    if (key == remembered.last && remembered.last.first.data()) {
        return remembered.lastText;
    }
    std::optional<QString> text;
    if (auto found = remembered.texts.find(key); found != remembered.texts.end()) {
        text = found->second;
    } else {
        text = CellText(data, dataType, locale_);
        // Only successful texts are stored. Storing stops once the map holds kDistinctValues (256)
        // entries, but the stored entries still answer lookups.
        if (text && remembered.active) {
            remembered.texts.emplace(key, *text);
            remembered.active = remembered.texts.size() < kDistinctValues;
        }
    }
    // The last value is updated only on success, so a failure never becomes the shortcut answer.
    if (text) {
        remembered.last = key;
        remembered.lastText = *text;
    }
    return text;
}

const QString& CellTexts::Kind(std::string_view kind) {
    // The isNull test forces a conversion on the first call even when kind equals the initially
    // empty lastKind_; the returned reference changes on the next call with another kind.
    if (kind != lastKind_ || lastKindText_.isNull()) {
        lastKind_ = kind;
        lastKindText_ = QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size()));
    }
    return lastKindText_;
}
