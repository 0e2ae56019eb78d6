#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace workspace_server {

// Object identifier: 32-bit, positive, allocated by the store and never reused.
using Oid = std::int32_t;
using ClassId = std::int64_t;
using AttributeId = std::int64_t;
using CaseId = std::int32_t;

// Who makes a change, as history records it.
struct ChangeAuthor {
    std::string user;
    std::string application;
    std::string computer;
};

// Where the stores take the current time from; tests and the demo seed fix it.
using Clock = std::function<std::chrono::system_clock::time_point()>;

Clock SystemClock();

// "YYYY-MM-DD HH:MM:SS" in UTC: the stored form of every time stamp, which sorts as text
// and reads as a date on the component boundary.
std::string FormatTimestamp(std::chrono::system_clock::time_point time);

} // namespace workspace_server
