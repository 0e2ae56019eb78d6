#include "controls/cell_text_compare.h"

#include <limits>

namespace {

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
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

int CompareCellTexts(QStringView first, QStringView second, const QCollator& collator) {
    const bool firstIsNumber = IsAllDigits(first);
    const bool secondIsNumber = IsAllDigits(second);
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
