#pragma once

#include "platform/variant.h"
#include "server/workspace.h"

#include <cstdint>
#include <string>

// The change history of attribute values.
class IVXHistoryServices : public virtual platform::Component {
public:
    // Index -1: every element; -2: the value as the properties dialog shows it.
    // Times bound the changes; an empty date (0) leaves that side open.
    virtual HRESULT GetAttributeHistory(const WorkspacePtr& workspace, std::int32_t oid,
                                        const std::string& attributeName,
                                        const std::string& caseName, const std::string& classView,
                                        std::int32_t index, std::int32_t flags,
                                        platform::DateValue start, platform::DateValue end,
                                        std::string& reply) = 0;
};
