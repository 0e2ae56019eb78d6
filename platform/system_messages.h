#pragma once

#include "platform/hresult.h"

#include <string>

namespace platform {

// The system's message table: the text of a failure code, ending in CR LF as the
// platform's table does, or empty for a code it does not know.
std::string LookupSystemMessage(HRESULT code);

// The constant's name of a known failure code ("E_FAIL"), or empty.
std::string FailureCodeName(HRESULT code);

} // namespace platform
