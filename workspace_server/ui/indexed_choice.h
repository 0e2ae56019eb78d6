#pragma once

#include "platform/text.h"
#include "workspace_server/services/core/service_operation.h"

#include <cstdint>
#include <vector>

namespace workspace_server {

// The item at a position as a component's caller counts it (from 0 or from 1); a
// position outside the items is E_INVALIDARG.
template <class Item>
const Item& ItemAt(const std::vector<Item>& items, std::int32_t position,
                   std::int32_t firstPosition) {
    std::int64_t offset = static_cast<std::int64_t>(position) - firstPosition;
    if (offset < 0 || offset >= static_cast<std::int64_t>(items.size())) {
        ThrowServiceError(E_INVALIDARG,
                          platform::Format("There is no item at position %d; there are %d",
                                           static_cast<int>(position),
                                           static_cast<int>(items.size())));
    }
    return items[static_cast<std::size_t>(offset)];
}

} // namespace workspace_server
