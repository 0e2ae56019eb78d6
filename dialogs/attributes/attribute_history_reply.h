#pragma once

#include <string>
#include <vector>

// One change of an attribute value as the history services report it.
struct AttributeChange {
    std::string newValue;
    std::string user;
    std::string application;
    std::string computer;
    std::string dateTime;
};

// The change entries of a history reply in reply order; nothing when it cannot be read.
std::vector<AttributeChange> ReadAttributeHistory(const std::string& historyReply);

inline constexpr const char* kAttributeHistoryUnavailable = "Attribute History Unavailable";
