#pragma once

#include "server/history_services.h"

namespace workspace_server {

// The change history of attribute values. The reply is a "History" element with one
// "Change" element per change, newest first, each carrying `User`, `Application`,
// `Computer`, `DateTime` (UTC, "YYYY-MM-DD HH:MM:SS"), `NewValue` (empty when the value
// was cleared) and, where they apply, `Case` and `Index`.
//
// Index -1 lists the changes of the value and of every element; an index from 0 those of
// that element; -2, which the properties dialog passes, gives only the latest change,
// the "last modified" entry it shows. An empty case name lists every case; a change of
// the name belongs to every case. The start and end times bound the changes (inclusive;
// an end given as a whole day takes in that whole day); an empty date (0) leaves its side
// open. The flags are reserved: the history dialog passes 1, and any value is accepted.
class EmbeddedHistoryServices : public IVXHistoryServices {
public:
    static constexpr std::int32_t kEveryElement = -1;
    static constexpr std::int32_t kLatestChange = -2;

    HRESULT GetAttributeHistory(const WorkspacePtr& workspace, std::int32_t oid,
                                const std::string& attributeName, const std::string& caseName,
                                const std::string& classView, std::int32_t index,
                                std::int32_t flags, platform::DateValue start,
                                platform::DateValue end, std::string& reply) override;
};

} // namespace workspace_server
