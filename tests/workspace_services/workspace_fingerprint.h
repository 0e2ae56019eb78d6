#pragma once

#include "workspace_server/model/workspace_store.h"

#include <array>
#include <ostream>
#include <string>

namespace test_support {

// What a change to the workspace would show in: every object with its name and flags,
// every filing, value and history row, every case and filter. Two equal fingerprints
// mean nothing was written in between.
struct WorkspaceFingerprint {
    std::array<std::string, 6> tables;

    static WorkspaceFingerprint Of(workspace_server::WorkspaceStore& store) {
        static const std::array<const char*, 6> kQueries = {
            "SELECT group_concat(oid || ':' || class_id || ':' || name || ':' || "
            "COALESCE(claimed_by, '') || ':' || modified_at, '|') FROM "
            "(SELECT * FROM objects ORDER BY oid)",
            "SELECT group_concat(folder_oid || ':' || member_oid || ':' || position, '|') FROM "
            "(SELECT * FROM folder_members ORDER BY folder_oid, position)",
            "SELECT count(*) || ':' || total(length(data)) FROM attribute_values",
            "SELECT count(*) || ':' || COALESCE(max(id), 0) FROM history",
            "SELECT group_concat(id || ':' || name, '|') FROM cases",
            "SELECT group_concat(name, '|') FROM filters",
        };
        WorkspaceFingerprint fingerprint;
        for (std::size_t i = 0; i < kQueries.size(); ++i) {
            fingerprint.tables[i] = store.GetDatabase().QueryText(kQueries[i]).value_or("");
        }
        return fingerprint;
    }

    friend bool operator==(const WorkspaceFingerprint&, const WorkspaceFingerprint&) = default;
    friend std::ostream& operator<<(std::ostream& out, const WorkspaceFingerprint& fingerprint) {
        for (const std::string& table : fingerprint.tables) {
            out << table.substr(0, 200) << "\n";
        }
        return out;
    }
};

} // namespace test_support
