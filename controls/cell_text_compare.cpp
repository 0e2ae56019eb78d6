/*
 * Orders cell texts for column sorting in two ways that agree. CompareCellTexts compares one pair,
 * and RankCellTexts turns a whole column into dense ranks so a sort can compare integers. Both
 * split texts into numbers (empty or all-digit texts), which come first and order by value, and
 * other texts, which come after them and order by the collator. RankCellTexts ranks the numbers
 * first and passes their rank count to RankOtherTexts as its starting rank, which keeps every
 * number ahead of every other text.
 */
#include "controls/cell_text_compare.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

// An empty text passes this check, so it counts as the number 0.
bool IsAllDigits(QStringView text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

long long LeadingInteger(QStringView text) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        const int digit = c.unicode() - u'0';
        // Checking against (kMax - digit) / 10 before multiplying avoids overflow. Once saturated,
        // the value stays at kMax, because kMax is above that bound for every digit.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

int CompareCellTexts(QStringView first, QStringView second, const QCollator& collator) {
    const bool firstIsNumber = IsAllDigits(first);
    const bool secondIsNumber = IsAllDigits(second);
    // A mixed pair is decided before any value is read, so an all-digit text sorts before the
    // other text whichever argument it is.
    if (firstIsNumber != secondIsNumber)
        return firstIsNumber ? -1 : 1;
    if (firstIsNumber) {
        const long long a = LeadingInteger(first);
        const long long b = LeadingInteger(second);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const int order = collator.compare(first, second);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

namespace {

// Gives each number its dense rank among the numbers; answers how many ranks there are.
std::uint32_t RankNumbers(const std::vector<QStringView>& texts,
                          const std::vector<std::uint32_t>& numbers,
                          std::vector<std::uint32_t>& ranks) {
    std::vector<std::pair<long long, std::uint32_t>> values;
    values.reserve(numbers.size());
    for (std::uint32_t index : numbers)
        values.emplace_back(LeadingInteger(texts[index]), index);
    std::sort(values.begin(), values.end());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The rank rises only when a value differs from the previous sorted one: for example,
        // values 3, 3, 7 give ranks 0, 0, 1 and a count of 2.
        rank += i > 0 && values[i].first != values[i - 1].first;
        ranks[values[i].second] = rank;
    }
    return values.empty() ? 0 : rank + 1;
}

struct SharedText {
    const QChar* data;
    qsizetype size;
    bool operator==(const SharedText&) const = default;
};

struct SharedTextHash {
    std::size_t operator()(const SharedText& text) const {
        // Hashes by where the characters are stored, not by their content, so only texts sharing
        // one buffer collapse into one entry.
        return std::hash<const void*>()(text.data) ^ static_cast<std::size_t>(text.size);
    }
};

// Gives each other text its dense rank among them, from `first` on.
void RankOtherTexts(const std::vector<QStringView>& texts, const std::vector<std::uint32_t>& others,
                    const QCollator& collator, std::uint32_t first,
                    std::vector<std::uint32_t>& ranks) {
    std::unordered_map<SharedText, std::uint32_t, SharedTextHash> distinctOf;
    std::vector<std::uint32_t> distinct; // an index of a text per distinct one
    std::vector<std::uint32_t> distinctOfText(others.size());
    for (std::size_t i = 0; i < others.size(); ++i) {
        const QStringView text = texts[others[i]];
        auto [found, added] = distinctOf.try_emplace(SharedText{text.data(), text.size()},
                                                     static_cast<std::uint32_t>(distinct.size()));
        if (added)
            distinct.push_back(others[i]);
        distinctOfText[i] = found->second;
    }
    std::vector<std::uint32_t> byText(distinct.size());
    for (std::uint32_t i = 0; i < byText.size(); ++i)
        byText[i] = i;
    std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) {
        return collator.compare(texts[distinct[a]], texts[distinct[b]]) < 0;
    });
    std::vector<std::uint32_t> rankOfDistinct(distinct.size());
    std::uint32_t rank = first;
    for (std::size_t i = 0; i < byText.size(); ++i) {
        // Texts the collator finds equal but that live in different buffers are separate distinct
        // entries, yet they get one rank here, because the rank rises only when the collator sees
        // a difference.
        rank += i > 0 &&
                collator.compare(texts[distinct[byText[i - 1]]], texts[distinct[byText[i]]]) != 0;
        rankOfDistinct[byText[i]] = rank;
    }
    for (std::size_t i = 0; i < others.size(); ++i)
        ranks[others[i]] = rankOfDistinct[distinctOfText[i]];
}

} // namespace

std::vector<std::uint32_t> RankCellTexts(const std::vector<QStringView>& texts,
                                         const QCollator& collator) {
    std::vector<std::uint32_t> numbers;
    std::vector<std::uint32_t> others;
    for (std::uint32_t i = 0; i < texts.size(); ++i)
        (IsAllDigits(texts[i]) ? numbers : others).push_back(i);
    std::vector<std::uint32_t> ranks(texts.size());
    const std::uint32_t numberRanks = RankNumbers(texts, numbers, ranks);
    RankOtherTexts(texts, others, collator, numberRanks, ranks);
    return ranks;
}
