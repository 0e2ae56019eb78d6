#pragma once

#include "platform/error_info.h"

#include <exception>

namespace platform {

// The standard component error that a generated interface wrapper throws when a
// call fails: the code and the error object the callee left on the thread.
class ComError : public std::exception {
public:
    explicit ComError(HRESULT hr, ErrorInfoPtr info = nullptr) : hr_(hr), info_(std::move(info)) {}

    HRESULT Error() const { return hr_; }
    const ErrorInfoPtr& ErrorInfo() const { return info_; }
    const char* what() const noexcept override { return "component error"; }

private:
    HRESULT hr_;
    ErrorInfoPtr info_;
};

// Turns a failed call into the thrown standard error, taking the thread's error object.
inline void ThrowIfFailed(HRESULT hr) {
    if (Failed(hr)) {
        throw ComError(hr, GetErrorInfo());
    }
}

} // namespace platform
