/*
 * Typed field text is read word by word. Split trims the text, cuts it at blanks and hands each
 * word to a number reader until one yields a number; ParseReal and ParseInteger differ only in
 * that reader. Both readers share StartsLikeNumber, so a word that looks numeric either becomes
 * the value or throws, and never falls through into a prefix or a substitution. Format goes the
 * other way and joins the parts of a ParsedFieldText back into one line.
 */
#include "workspace_server/services/attributes/field_text_parser.h"

#include "platform/numbers.h"
#include "workspace_server/services/core/service_operation.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace workspace_server {

namespace {

// Trim and Words use this same set of six characters, so trimming and splitting agree on what
// separates words.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A run of blanks separates two words and no empty word is ever produced: "a  b " gives "a" and
// "b".
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        std::size_t start = at;
        while (at < text.size() && !IsBlank(text[at])) {
            ++at;
        }
        if (at > start) {
            words.push_back(text.substr(start, at - start));
        }
    }
    return words;
}

// Joins words[from, to) with single blanks, so runs of blanks in the input collapse; an empty
// range gives "".
std::string Join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        text += (text.empty() ? "" : " ") + std::string(words[i]);
    }
    return text;
}

[[noreturn]] void NotANumber(std::string_view word, const std::string& why) {
    ThrowServiceError(DISP_E_TYPEMISMATCH, "\"" + std::string(word) + "\" " + why);
}

std::string_view WithoutSign(std::string_view word) {
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        word.remove_prefix(1);
    }
    return word;
}

// A word a reader would take for a number: a digit first, or a point and a digit.
bool StartsLikeNumber(std::string_view word) {
    // "-.5" and "+3" qualify, while ".", "-" and "e5" do not, so such words stay ordinary words of
    // the prefix or postfix.
    std::string_view magnitude = WithoutSign(word);
    return !magnitude.empty() &&
           (IsDigit(magnitude[0]) ||
            (magnitude[0] == '.' && magnitude.size() > 1 && IsDigit(magnitude[1])));
}

bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// "12,5": digits, one comma, digits. Sets the count of digits after the comma.
bool IsDecimalCommaForm(std::string_view word, std::size_t& digitsAfter) {
    std::string_view magnitude = WithoutSign(word);
    // Only the first comma is found; a second comma lands in `after` and fails AllDigits, so
    // "1,2,3" is not this form and is left to ParseDoubleExact.
    std::size_t comma = magnitude.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    std::string_view before = magnitude.substr(0, comma);
    std::string_view after = magnitude.substr(comma + 1);
    digitsAfter = after.size();
    return AllDigits(before) && AllDigits(after);
}

// The number a word holds, read locale-free: nothing when the word is not a number at all.
std::optional<double> ReadNumber(std::string_view word) {
    if (!StartsLikeNumber(word)) {
        return std::nullopt;
    }
    std::string text(word);
    std::size_t digitsAfter = 0;
    if (IsDecimalCommaForm(word, digitsAfter)) {
        // Exactly three digits after the comma is refused as ambiguous: "1,000" fails, while
        // "12,5" is read as 12.5 and "1,0000" as 1.0.
        if (digitsAfter == 3) {
            NotANumber(word, "is ambiguous: the comma may separate thousands. Write the number "
                             "without it, or with a decimal point");
        }
        // Only the copy is changed; the messages still quote the word as it was typed.
        text[text.find(',')] = '.';
    }
    // A word that starts like a number but is rejected here throws rather than returning nothing,
    // e.g. "12mm" or "12.5.3".
    std::optional<double> value = platform::ParseDoubleExact(text);
    if (!value) {
        NotANumber(word, "is not a number; write the number apart from the words around it");
    }
    // A non-finite result is refused as well.
    if (!std::isfinite(*value)) {
        NotANumber(word, "is out of range");
    }
    return value;
}

using NumberReader = std::function<std::optional<std::string>(std::string_view)>;

ParsedFieldText Split(std::string_view text, const NumberReader& readNumber) {
    ParsedFieldText parsed;
    text = Trim(text);
    std::vector<std::string_view> words = Words(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The first word the reader accepts ends the scan, and later words are not read at all:
        // "between 1 and 2" gives prefix "between", data "1" and postfix "and 2". A number-like
        // word that fails before that point throws.
        if (std::optional<std::string> number = readNumber(words[i])) {
            parsed.prefix = Join(words, 0, i);
            parsed.data = *number;
            parsed.postfix = Join(words, i + 1, words.size());
            return parsed;
        }
    }
    // With no number, the whole trimmed text becomes the substitution, with its inner blanks kept;
    // an empty or all-blank text gives an all-empty result.
    parsed.substitution = std::string(text);
    return parsed;
}

} // namespace

ParsedFieldText FieldTextParser::ParseReal(std::string_view text) {
    return Split(text, [](std::string_view word) -> std::optional<std::string> {
        // The result is empty only for words that do not start like a number; every other word has
        // either produced a value or thrown by now.
        std::optional<double> value = ReadNumber(word);
        if (!value) {
            return std::nullopt;
        }
        // The value is reformatted, so data holds the platform's spelling of the number and not
        // the typed one, for example after "12,5" or ".5".
        return platform::FormatDouble(*value);
    });
}

ParsedFieldText FieldTextParser::ParseInteger(std::string_view text) {
    return Split(text, [](std::string_view word) -> std::optional<std::string> {
        if (!StartsLikeNumber(word)) {
            return std::nullopt;
        }
        // Trace: "12.5" starts like a number but is not all digits; ReadNumber accepts it, so the
        // error is "is not a whole number". With "12mm", ReadNumber itself throws "is not a
        // number".
        if (!AllDigits(WithoutSign(word))) {
            ReadNumber(word); // a word that is no number at all fails with its own reason
            NotANumber(word, "is not a whole number");
        }
        // from_chars takes a leading '-' but not '+', so only '+' is removed; "+007" is parsed as
        // 7 and stored as "7".
        std::string_view digits = word.front() == '+' ? word.substr(1) : word;
        std::int32_t value = 0;
        auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // An overflow such as "3000000000" sets ec; the ptr test refuses any character left
        // unparsed.
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
            NotANumber(word, "is out of the range of a 32-bit integer");
        }
        return std::to_string(value);
    });
}

std::string FieldTextParser::Format(const ParsedFieldText& parsed) {
    // A substitution hides any prefix, number or postfix held in the same value.
    if (!parsed.substitution.empty()) {
        return parsed.substitution;
    }
    std::string text;
    for (const std::string* part : {&parsed.prefix, &parsed.data, &parsed.postfix}) {
        if (!part->empty()) {
            text += (text.empty() ? "" : " ") + *part;
        }
    }
    return text;
}

} // namespace workspace_server
