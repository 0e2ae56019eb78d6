/*
 * Turns an elapsed time in milliseconds into the statistics text, choosing the unit by the size of
 * the value.
 */
#include "dialogs/query/query_time_text.h"

#include "platform/text.h"

#include <charconv>

std::string QueryTimeText(std::uint32_t elapsedMilliseconds) {
    // Exactly 1000 still reads "1000 ms", while 1001 reads "1.001000 s".
    if (elapsedMilliseconds <= 1000) {
        return platform::Format("%u ms", elapsedMilliseconds);
    }
    const std::uint32_t seconds = elapsedMilliseconds / 1000;
    // 3725000 ms is 3725 s, which is 1 hour and 62 - 60 = 2 minutes, so "1:02 hours"; leftover
    // seconds are dropped.
    if (const std::uint32_t hours = seconds / 3600; hours >= 1) {
        return platform::Format("%u:%02u hours", hours, seconds / 60 - hours * 60);
    }
    if (const std::uint32_t minutes = seconds / 60; minutes >= 1) {
        return platform::Format("%u:%02u minutes", minutes, seconds - minutes * 60);
    }
    // Locale-free: the application's locale would put a decimal comma here in some places
    // and not in others.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, elapsedMilliseconds / 1000.0,
                             std::chars_format::fixed, 6)
                   .ptr;
    return std::string(text, end) + " s";
}
