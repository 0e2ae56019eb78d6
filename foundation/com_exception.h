#pragma once

#include "foundation/call_trace.h"
#include "platform/com_error.h"
#include "platform/error_info.h"
#include "platform/hresult.h"

#include <cstdarg>
#include <cstdint>
#include <string>

// The error scope of one operation, and the exception it throws. A failure that
// passes through several scopes collects one VXError element per scope, newest first,
// in the description of the thread's error object (the error document).
struct VXComException {
    HRESULT hr = S_OK;
    platform::ErrorInfoPtr errorInfo;
    std::int32_t traceLevel = 1;
    const char* operation = nullptr; // "Class::Method"; not owned
    const char* activity = nullptr;  // what the user was doing; not owned

    // Opens a scope and traces its Enter line. The outermost scope of a thread starts a
    // new user action: an error left on the thread by an earlier one, never reported, is
    // dropped there, so that it cannot turn up under an unrelated failure.
    explicit VXComException(const char* operation, const char* activity = nullptr,
                            std::int32_t traceLevel = 1);
    // A scope with every field empty and no Enter line (the catch helpers' temporary).
    VXComException() = default;
    // A copy (the thrown exception) shares the error object but opens no scope.
    VXComException(const VXComException& other);
    VXComException& operator=(const VXComException& other);
    ~VXComException();

    std::string Describe();

    // Puts an element for `code` (or `hr` when `code` is not a failure) in front of
    // the document and makes the result the thread's current error.
    void SetError(SourceLocation where, HRESULT code);
    void SetError(SourceLocation where, HRESULT code, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    [[noreturn]] void Raise(SourceLocation where);
    [[noreturn]] void Raise(SourceLocation where, HRESULT code);
    [[noreturn]] void Raise(SourceLocation where, HRESULT code, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // One element with Src, File and Line; does not chain the previous description.
    [[noreturn]] void RaiseWithLocation(SourceLocation where, HRESULT code);
    [[noreturn]] void RaiseWithLocation(SourceLocation where, HRESULT code, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // The three catch operations, in the order a scope's handlers use them.
    void Absorb(SourceLocation where, VXComException& caught);
    void AbsorbComError(SourceLocation where, const platform::ComError& caught);
    void ReportUnhandled(SourceLocation where);

    // Shows the error document through the client tools component's error display, unless
    // the user has been shown this failure already: one failure, one dialog.
    void Display(std::int32_t ownerWindow);

    // Ends a document operation: the scope's error object becomes the thread's
    // current error again (so the caller's scope finds it) and `hr` is returned.
    HRESULT Complete();

    void BuildErrorDocument(std::string& out);
    void PostErrorInfo(const std::string& text, const char* source, std::string* out);

    static std::string ExtractDescription(const std::string& text);
    static std::string SystemMessage(HRESULT code);
    static std::string HResultName(HRESULT code);

private:
    // The error the next element goes in front of: the scope's own, or the thread's
    // current one (taken from the thread).
    platform::ErrorInfoPtr TakePreviousError();
    std::string DescriptionOf(const platform::ErrorInfoPtr& info) const;
    void SetErrorV(SourceLocation where, HRESULT code, const char* format, va_list args);
    void PostLocatedError(SourceLocation where, HRESULT code, const char* format, va_list args);

    bool opened_ = false; // this object opened a scope (copies and temporaries did not)
};

// The three handlers of the calling pattern, in their order:
//   try { ... } VX_CATCH_ALL(scope)
#define VX_CATCH_ALL(scope)                                                                        \
    catch (VXComException & vxCaught) {                                                            \
        (scope).Absorb(VX_HERE, vxCaught);                                                         \
    }                                                                                              \
    catch (const platform::ComError& vxComCaught) {                                                \
        (scope).AbsorbComError(VX_HERE, vxComCaught);                                              \
    }                                                                                              \
    catch (...) {                                                                                  \
        (scope).ReportUnhandled(VX_HERE);                                                          \
        throw;                                                                                     \
    }
