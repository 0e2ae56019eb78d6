/*
 * Supplies the real-time clock and the fixed UTC text form every stored time stamp takes.
 */
#include "workspace_server/model/model_types.h"

#include "platform/text.h"

#include <ctime>

namespace workspace_server {

Clock SystemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::string FormatTimestamp(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return platform::Format("%04d-%02d-%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                            utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

} // namespace workspace_server
