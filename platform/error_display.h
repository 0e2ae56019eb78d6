#pragma once

#include "platform/component.h"
#include "platform/hresult.h"
#include "platform/variant.h"

#include <cstdint>
#include <string>

// The client tools component's programmatic id, filled with its version.
inline constexpr const char* kClientToolsProgIdFormat = "VXClientTools.Globals.%ld";
inline constexpr long kClientToolsVersion = 380;

// The client tools component's error display: shows a whole error document.
class IVXErrorDisplay : public virtual platform::Component {
public:
    virtual HRESULT ErrorDisplay(const std::string& errorDocument,
                                 const platform::Variant& reserved1,
                                 const platform::Variant& reserved2, std::int32_t ownerWindow) = 0;
};
