#pragma once

#include "workspace_server/storage/database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

// A list of allowed values. A closed enumeration takes no values beyond its options; an
// open one lets users add new ones.
struct Enumeration {
    std::string name;
    bool isClosed = true;
    std::vector<std::string> options;
};

// The enumerations of a workspace. Not cached: users extend open enumerations while
// other clients read them.
class EnumerationStore {
public:
    explicit EnumerationStore(Database& database);

    void Define(std::string_view name, const std::vector<std::string>& options, bool isClosed);
    // Names compare without regard to case.
    std::optional<Enumeration> Find(std::string_view name);
    std::vector<std::string> Names();
    // Appends an option (nothing when it is there already); throws for an unknown name.
    void AddOption(std::string_view name, std::string_view option);
    // True when the option was there.
    bool RemoveOption(std::string_view name, std::string_view option);
    // True when the value is one of the options (options compare exactly).
    bool Allows(std::string_view name, std::string_view value);

private:
    std::int64_t IdOf(std::string_view name);

    Database& database_;
};

} // namespace workspace_server
