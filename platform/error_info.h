#pragma once

#include "platform/hresult.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class ErrorObject;
using ErrorInfoPtr = std::shared_ptr<ErrorObject>;

// One record of a data-provider error: its own error object, code and interface.
struct ErrorRecord {
    ErrorInfoPtr error;
    HRESULT hr = S_OK;
    std::string interfaceId; // registry form: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
};

// The reference-counted error object of the component boundary. Identity (the
// pointer) matters: a scope recognises its own raised error by it.
class ErrorObject {
public:
    ErrorObject() = default;
    ErrorObject(std::string source, std::string description)
        : source_(std::move(source)), description_(std::move(description)) {}

    static ErrorInfoPtr Create(std::string source = {}, std::string description = {}) {
        return std::make_shared<ErrorObject>(std::move(source), std::move(description));
    }

    const std::string& Source() const { return source_; }
    const std::string& Description() const { return description_; }
    void SetSource(std::string source) { source_ = std::move(source); }
    void SetDescription(std::string description) { description_ = std::move(description); }

    // Data-provider error records; an object without any does not offer them.
    const std::vector<ErrorRecord>& Records() const { return records_; }
    void AddRecord(ErrorRecord record) { records_.push_back(std::move(record)); }

    // Whether the user has been shown this failure already, so that the scopes it passes
    // on its way out do not show it a second time.
    bool Shown() const { return shown_; }
    void MarkShown() { shown_ = true; }

private:
    std::string source_;
    std::string description_;
    std::vector<ErrorRecord> records_;
    bool shown_ = false;
};

// The thread's current error object: setting replaces it, getting takes and clears it.
void SetErrorInfo(ErrorInfoPtr error);
ErrorInfoPtr GetErrorInfo();

// Sets a fresh error object with the source and description as the thread's error
// and returns the code, for service implementations: `return Fail(E_FAIL, src, text);`.
HRESULT Fail(HRESULT code, std::string source, std::string description);

} // namespace platform
