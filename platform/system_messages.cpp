/*
 * Answers failure codes from one fixed table that pairs each code with its constant's name and
 * message, searched linearly by Find. S_OK is handled on its own and is not in the table, so
 * FailureCodeName of S_OK is empty.
 */
#include "platform/system_messages.h"

#include <array>

namespace platform {
namespace {

struct KnownCode {
    HRESULT code;
    const char* name;
    const char* message;
};

// Only these codes are known; any other code gets an empty message and an empty name.
constexpr std::array kKnownCodes{
    KnownCode{E_UNEXPECTED, "E_UNEXPECTED", "Catastrophic failure"},
    KnownCode{E_NOTIMPL, "E_NOTIMPL", "Not implemented"},
    KnownCode{E_NOINTERFACE, "E_NOINTERFACE", "No such interface supported"},
    KnownCode{E_POINTER, "E_POINTER", "Invalid pointer"},
    KnownCode{E_ABORT, "E_ABORT", "Operation aborted"},
    KnownCode{E_FAIL, "E_FAIL", "Unspecified error"},
    KnownCode{E_ACCESSDENIED, "E_ACCESSDENIED", "Access is denied."},
    KnownCode{E_OUTOFMEMORY, "E_OUTOFMEMORY",
              "Not enough memory resources are available to complete this operation."},
    KnownCode{E_INVALIDARG, "E_INVALIDARG", "The parameter is incorrect."},
    KnownCode{DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND", "Member not found."},
    KnownCode{DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "Type mismatch."},
    KnownCode{DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT", "Invalid number of parameters."},
    KnownCode{DISP_E_OVERFLOW, "DISP_E_OVERFLOW", "Out of present range."},
    KnownCode{DISP_E_BADINDEX, "DISP_E_BADINDEX", "Invalid index."},
    KnownCode{REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "Class not registered"},
    KnownCode{CO_E_CLASSSTRING, "CO_E_CLASSSTRING", "Invalid class string"},
};

// Returns the first entry whose code matches, or null.
const KnownCode* Find(HRESULT code) {
    for (const auto& known : kKnownCodes) {
        if (known.code == code) {
            return &known;
        }
    }
    return nullptr;
}

} // namespace

std::string LookupSystemMessage(HRESULT code) {
    if (code == S_OK) {
        return "The operation completed successfully.\r\n";
    }
    const KnownCode* known = Find(code);
    // The CR LF is added here, so the table's texts carry none; an unknown code gets an empty
    // string without it.
    return known ? std::string(known->message) + "\r\n" : std::string();
}

std::string FailureCodeName(HRESULT code) {
    const KnownCode* known = Find(code);
    return known ? known->name : "";
}

} // namespace platform
