#pragma once

#include "platform/component.h"
#include "platform/hresult.h"
#include "platform/variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A late-bound object: members are found by name and called by dispatch number with
// an argument list. Event sinks are dispatch objects, so that the argument checks of
// an event are real code. Arguments are given in declaration order.
class IDispatchObject : public virtual Component {
public:
    // DISP_E_MEMBERNOTFOUND for an unknown name.
    virtual HRESULT GetIDOfName(const std::string& name, std::int32_t& dispatchId) = 0;
    virtual HRESULT Invoke(std::int32_t dispatchId, const std::vector<Variant>& arguments,
                           Variant* result) = 0;
};

using DispatchPtr = std::shared_ptr<IDispatchObject>;

} // namespace platform
