/*
 * Implements the error scope. Each scope names an operation and an optional activity, and holds a
 * code and an error info object. It builds the error text as a chain of VXError elements, newest
 * first, and posts that chain as the thread's error info. SetError wraps any earlier error into
 * the chain, the Raise variants then throw a copy, and Absorb merges a caught scope into an outer
 * one. Display hands the text to the error display once, and Complete republishes the error and
 * returns the code. A thread-local count of open scopes lets only the outermost scope take the
 * stale pending error on entry.
 */
#include "foundation/com_exception.h"

#include "platform/component_registry.h"
#include "platform/error_display.h"
#include "platform/error_document_scanner.h"
#include "platform/system_messages.h"
#include "platform/text.h"

#include <cstdarg>

using platform::ErrorInfoPtr;
using platform::ErrorObject;
using platform::Format;

namespace {

constexpr const char* kElementStart = "<VXError ";
constexpr const char* kCrLf = "\r\n";

// One attribute of an element: name="value" and a blank; quotes become apostrophes.
void AppendAttribute(std::string& element, const char* name, const std::string& value) {
    // Empty values are left out entirely, so a missing source or activity adds no attribute.
    if (value.empty()) {
        return;
    }
    element += name;
    element += "=\"";
    for (char c : value) {
        // Quotes inside a value become apostrophes so the attribute stays delimited; say "x"
        // becomes say 'x'.
        element += c == '"' ? '\'' : c;
    }
    element += "\" ";
}

void TraceElement(const std::string& element) {
    CallTrace::Instance().Write(3, '!', element);
}

std::string Text(const char* text) {
    return text ? text : "";
}

// The innermost folder and the file name of a path.
std::string LastTwoComponents(const char* path) {
    std::string text = Text(path);
    std::size_t last = text.find_last_of("/\\");
    // A path with no separator, or with only a leading one, comes back whole.
    if (last == std::string::npos || last == 0) {
        return text;
    }
    std::size_t previous = text.find_last_of("/\\", last - 1);
    // Worked example: a/b/c.cpp gives b/c.cpp, and b/c.cpp, which has only one separator, comes
    // back whole.
    return previous == std::string::npos ? text : text.substr(previous + 1);
}

// The scopes open on this thread.
thread_local int openScopes = 0;

} // namespace

VXComException::VXComException(const char* operationName, const char* activityText,
                               std::int32_t level)
    : traceLevel(level), operation(operationName), activity(activityText), opened_(true) {
    // Only the outermost scope on a thread takes and drops the pending error info. An error left
    // behind by an earlier, finished call is therefore not chained into this one.
    if (openScopes++ == 0) {
        platform::GetErrorInfo();
    }
    CallTrace::Instance().Write(traceLevel, '>', Text(operation));
}

// opened_ is not copied, so the copy that Raise throws is not the object that took the open-scope
// count.
VXComException::VXComException(const VXComException& other)
    : hr(other.hr), errorInfo(other.errorInfo), traceLevel(other.traceLevel),
      operation(other.operation), activity(other.activity) {}

VXComException& VXComException::operator=(const VXComException& other) {
    hr = other.hr;
    errorInfo = other.errorInfo;
    traceLevel = other.traceLevel;
    operation = other.operation;
    activity = other.activity;
    return *this;
}

VXComException::~VXComException() {
    if (opened_) {
        --openScopes;
    }
}

ErrorInfoPtr VXComException::TakePreviousError() {
    // The scope's own info wins; the thread's pending info is taken only when the scope has none.
    return errorInfo ? errorInfo : platform::GetErrorInfo();
}

std::string VXComException::DescriptionOf(const ErrorInfoPtr& info) const {
    std::string text = info ? info->Description() : std::string();
    // When there is no description, a failure code falls back to its system message.
    if (text.empty() && Failed(hr)) {
        text = SystemMessage(hr);
    }
    return text;
}

std::string VXComException::Describe() {
    return DescriptionOf(TakePreviousError());
}

std::string VXComException::SystemMessage(HRESULT code) {
    std::string text = platform::LookupSystemMessage(code);
    // A trailing newline, and a carriage return before it, are trimmed from the looked-up text.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
    if (text.empty()) {
        // A code with no system text gives, for example, "Unknown error 0x8004ABCD".
        text = Format("Unknown error 0x%0lX",
                      static_cast<unsigned long>(static_cast<std::uint32_t>(code)))
                   .substr(0, 255);
    }
    return text;
}

std::string VXComException::HResultName(HRESULT code) {
    switch (code) {
    case E_UNEXPECTED:
        return "E_UNEXPECTED";
    case E_NOTIMPL:
        return "E_NOTIMPL";
    case E_NOINTERFACE:
        return "E_NOINTERFACE";
    case E_POINTER:
        return "E_POINTER";
    case E_FAIL:
        return "E_FAIL";
    case E_ACCESSDENIED:
        return "E_ACCESSDENIED";
    case E_OUTOFMEMORY:
        return "E_OUTOFMEMORY";
    case E_INVALIDARG:
        return "E_INVALIDARG";
    default:
        // Codes without a name print as lowercase hex, for example 0x8004abcd.
        return Format("0x%x", static_cast<std::uint32_t>(code));
    }
}

std::string VXComException::ExtractDescription(const std::string& text) {
    // Plain text is its own description. An error document gives its first Desc attribute, matched
    // without regard to case, or nothing when it has none.
    if (!platform::ErrorDocumentScanner::IsErrorDocument(text)) {
        return text;
    }
    platform::ErrorDocumentScanner scanner(text);
    platform::ErrorAttribute attribute;
    while (scanner.Next(attribute)) {
        if (platform::IEquals(attribute.name, "Desc")) {
            return std::string(attribute.value);
        }
    }
    return {};
}

void VXComException::PostErrorInfo(const std::string& text, const char* source, std::string* out) {
    ErrorInfoPtr created = ErrorObject::Create();
    // The source falls back from the given one, to the operation name, to the source of the
    // previous info.
    if (source && *source) {
        created->SetSource(source);
    } else if (operation) {
        created->SetSource(operation);
    } else if (errorInfo) {
        created->SetSource(errorInfo->Source());
    }
    if (!text.empty()) {
        created->SetDescription(text);
        if (out) {
            *out = text;
        }
    }
    // The new info replaces the scope's own and becomes the thread's pending error.
    errorInfo = created;
    platform::SetErrorInfo(created);
}

void VXComException::BuildErrorDocument(std::string& out) {
    out.clear();
    if (!Failed(hr)) {
        return;
    }
    std::string source = errorInfo ? errorInfo->Source() : std::string();
    std::string document;
    // With provider records, each record becomes one element, and the elements are joined by CR
    // LF. A record without an error source of its own is named by its interface id.
    if (errorInfo && !errorInfo->Records().empty()) {
        for (const platform::ErrorRecord& record : errorInfo->Records()) {
            std::string recordSource = record.error ? record.error->Source() : std::string();
            if (recordSource.empty()) {
                recordSource = "OLEDB Interface::" + platform::ToUpperAscii(record.interfaceId);
            }
            std::string element = kElementStart;
            AppendAttribute(element, "Desc", record.error ? record.error->Description() : "");
            AppendAttribute(element, "Src", recordSource);
            AppendAttribute(element, "HR", Format("0x%x", static_cast<std::uint32_t>(record.hr)));
            element += "/>";
            TraceElement(element);
            if (!document.empty()) {
                document += kCrLf;
            }
            document += element;
        }
    } else {
        std::string description = errorInfo ? errorInfo->Description() : std::string();
        // A single description that is already an error document is left as it is, and out stays
        // empty.
        if (description.size() >= 9 &&
            platform::ErrorDocumentScanner::IsErrorDocument(description)) {
            return; // already an error document
        }
        std::string element = kElementStart;
        AppendAttribute(element, "Desc", description.empty() ? SystemMessage(hr) : description);
        AppendAttribute(element, "Src", source);
        AppendAttribute(element, "HR", HResultName(hr));
        element += "/>";
        TraceElement(element);
        document = element;
    }
    PostErrorInfo(document, source.c_str(), &out);
}

void VXComException::SetErrorV(SourceLocation where, HRESULT code, const char* format,
                               va_list args) {
    // A success code means "keep the scope's code". If that code is also a success, only the
    // previous error is posted again below.
    if (!Failed(code)) {
        code = hr;
    }
    ErrorInfoPtr previousError = TakePreviousError();
    // An element that only repeats a failure the user has seen is not news either.
    const bool repeatsShown = previousError && previousError->Shown() && !format;
    std::string previous = DescriptionOf(previousError);
    // Previous plain text longer than 8 characters is first wrapped into an element by
    // BuildErrorDocument, so the chain below holds elements.
    if (previous.size() > 8 && !platform::ErrorDocumentScanner::IsErrorDocument(previous)) {
        BuildErrorDocument(previous);
    }
    std::string result;
    if (Failed(code)) {
        if (where.file) {
            CallTrace::Instance().WriteLocation(where, "!!!! VXComException Error !!!!");
        }
        std::string message;
        if (format) {
            message = platform::FormatV(format, args);
        } else {
            // Without a format, the message comes from the previous error's Desc, else from the
            // system message. With activity "saving", the message becomes "Error while saving
            // (message)".
            message = ExtractDescription(previous);
            if (message.empty()) {
                message = SystemMessage(code);
                if (activity) {
                    message = Format("Error while %s (%s)", activity, message.c_str());
                }
            }
        }
        result = kElementStart;
        AppendAttribute(result, "Desc", message);
        AppendAttribute(result, "Activity", Text(activity));
        AppendAttribute(result, "HR", HResultName(code));
        result += "/>";
        TraceElement(result);
    }
    // The new element comes first and the earlier chain follows after CR LF, so the outermost
    // scope's text leads the chain.
    if (!previous.empty()) {
        result += kCrLf;
        result += previous;
    }
    if (!result.empty()) {
        PostErrorInfo(result, nullptr, nullptr);
        // The repost keeps the shown mark, so Display does not show the same failure twice.
        if (repeatsShown) {
            errorInfo->MarkShown();
        }
    }
    if (Failed(code)) {
        hr = code;
    }
}

void VXComException::SetError(SourceLocation where, HRESULT code) {
    va_list none{};
    SetErrorV(where, code, nullptr, none);
}

void VXComException::SetError(SourceLocation where, HRESULT code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    SetErrorV(where, code, format, args);
    va_end(args);
}

void VXComException::Raise(SourceLocation where) {
    Raise(where, hr);
}

void VXComException::Raise(SourceLocation where, HRESULT code) {
    SetError(where, code);
    if (Failed(code)) {
        hr = code;
    }
    // A copy is thrown, so this scope still holds the error. RunOperation's Absorb then finds the
    // same info and only traces the location.
    throw VXComException(*this);
}

void VXComException::Raise(SourceLocation where, HRESULT code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    SetErrorV(where, code, format, args);
    va_end(args);
    if (Failed(code)) {
        hr = code;
    }
    throw VXComException(*this);
}

void VXComException::PostLocatedError(SourceLocation where, HRESULT code, const char* format,
                                      va_list args) {
    // As in SetErrorV, a success code falls back to the scope's code, and nothing is posted when
    // both are successes.
    if (!Failed(code)) {
        code = hr;
    }
    if (Failed(code)) {
        CallTrace::Instance().WriteLocation(where, "!!!! VXComException Error !!!!");
        std::string message;
        if (format) {
            message = platform::FormatV(format, args);
        } else {
            message = SystemMessage(code);
            if (activity) {
                message = Format("Error while %s (%s)", activity, message.c_str());
            }
        }
        std::string element = kElementStart;
        AppendAttribute(element, "Desc", message);
        AppendAttribute(element, "Src", Text(operation));
        AppendAttribute(element, "Activity", Text(activity));
        AppendAttribute(element, "HR", HResultName(code));
        // Unlike SetErrorV, this element records the operation as Src and the place raised: the
        // last two path components and the line.
        AppendAttribute(element, "File", LastTwoComponents(where.file));
        AppendAttribute(element, "Line", std::to_string(where.line));
        element += "/>";
        TraceElement(element);
        PostErrorInfo(element, nullptr, nullptr);
        hr = code;
    }
}

void VXComException::RaiseWithLocation(SourceLocation where, HRESULT code) {
    va_list none{};
    PostLocatedError(where, code, nullptr, none);
    throw VXComException(*this);
}

void VXComException::RaiseWithLocation(SourceLocation where, HRESULT code, const char* format,
                                       ...) {
    va_list args;
    va_start(args, format);
    PostLocatedError(where, code, format, args);
    va_end(args);
    throw VXComException(*this);
}

void VXComException::Absorb(SourceLocation where, VXComException& caught) {
    // Shared info means the error was raised from this very scope and is already in place.
    if (errorInfo && errorInfo == caught.errorInfo) {
        CallTrace::Instance().WriteLocation(where, "~~~~ Caught VXComException ~~~~");
        return;
    }
    hr = caught.hr;
    // The caught scope is emptied, so its error is now held only by this scope.
    errorInfo = std::move(caught.errorInfo);
    caught.hr = S_OK;
    caught.errorInfo.reset();
    // SetError with a success code keeps hr and wraps the caught chain in this scope's own
    // element.
    if (operation || activity) {
        SetError(SourceLocation{}, S_OK);
    }
}

void VXComException::AbsorbComError(SourceLocation where, const platform::ComError& caught) {
    if (caught.ErrorInfo()) {
        // The COM error's info becomes pending, so the temporary scope's SetError finds it and
        // chains it.
        platform::SetErrorInfo(caught.ErrorInfo());
    }
    VXComException temporary;
    temporary.SetError(where, caught.Error());
    Absorb(where, temporary);
}

void VXComException::ReportUnhandled(SourceLocation where) {
    CallTrace::Instance().WriteLocation(where, "!!!! Unhandled Exception !!!!");
}

void VXComException::Display(std::int32_t ownerWindow) {
    ErrorInfoPtr info = TakePreviousError();
    std::string document = DescriptionOf(info);
    // A description without info, such as the system message for a bare code, is posted first so
    // there is info to mark as shown.
    if (!info && !document.empty()) {
        PostErrorInfo(document, nullptr, nullptr);
        info = errorInfo;
    }
    errorInfo = info;
    // A failure that has been shown is only traced, so nested scopes that all display it show it
    // once.
    if (info && info->Shown()) {
        CallTrace::Instance().Write(3, '.', "Shown already: " + document);
        return;
    }
    std::shared_ptr<IVXErrorDisplay> display;
    std::string progId = Format(kClientToolsProgIdFormat, kClientToolsVersion);
    if (Failed(platform::ComponentRegistry::Instance().CreateInstance(progId, display))) {
        platform::GetErrorInfo(); // the creation's own error: nobody is left to show it
        CallTrace::Instance().Write(3, '.', "No error display: " + progId + " is not registered");
        return;
    }
    if (Failed(display->ErrorDisplay(document, platform::Variant(), platform::Variant(),
                                     ownerWindow))) {
        platform::GetErrorInfo();
        CallTrace::Instance().Write(3, '.', "The error display failed: " + document);
        return;
    }
    if (info) {
        // The info is marked only after a successful display, so a failed display leaves the
        // failure to be shown later.
        info->MarkShown();
    }
}

HRESULT VXComException::Complete() {
    if (errorInfo) {
        // Republishing makes the scope's error the thread's current error for whoever receives the
        // returned code.
        platform::SetErrorInfo(errorInfo);
    }
    return hr;
}
