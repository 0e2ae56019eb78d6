/*
 * Holds one error object per thread. GetErrorInfo takes it out, so a second call returns null
 * until something sets it again.
 */
#include "platform/error_info.h"

#include <utility>

namespace platform {
namespace {
thread_local ErrorInfoPtr currentError;
}

void SetErrorInfo(ErrorInfoPtr error) {
    currentError = std::move(error);
}

ErrorInfoPtr GetErrorInfo() {
    return std::exchange(currentError, nullptr);
}

HRESULT Fail(HRESULT code, std::string source, std::string description) {
    SetErrorInfo(ErrorObject::Create(std::move(source), std::move(description)));
    return code;
}

} // namespace platform
