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
    // One flag per option: true for an option a user added to the open enumeration (an
    // extension), false for one it was defined with.
    std::vector<bool> isExtension;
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
    // The option equal to the value without regard to letter case, as it is stored;
    // nothing when there is none. Throws for an unknown name.
    std::optional<std::string> FindOption(std::string_view name, std::string_view value);
    // Adds the value as an extension at the end, unless an option equal to it without
    // regard to letter case is there already; answers the option as stored. Throws for an
    // unknown name and, with E_ACCESSDENIED, for a closed enumeration.
    std::string AddExtension(std::string_view name, std::string_view value);

private:
    std::int64_t IdOf(std::string_view name);

    Database& database_;
};

} // namespace workspace_server
