#pragma once

#include "platform/hresult.h"

#include <stdexcept>
#include <string>

namespace workspace_server {

// Failure codes of the storage layer beyond the platform's general ones.
inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHResult(0x80030002);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHResult(0x80030005);
inline constexpr HRESULT STG_E_LOCKVIOLATION = MakeHResult(0x80030021);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHResult(0x80030050);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHResult(0x80030070);
inline constexpr HRESULT STG_E_INVALIDHEADER = MakeHResult(0x800300FB);
inline constexpr HRESULT STG_E_INVALIDNAME = MakeHResult(0x800300FC);
inline constexpr HRESULT DB_E_ERRORSINCOMMAND = MakeHResult(0x80040E14);
inline constexpr HRESULT DB_E_NOTFOUND = MakeHResult(0x80040E19);
inline constexpr HRESULT DB_E_INTEGRITYVIOLATION = MakeHResult(0x80040E2F);

// The one way the storage and model layers report a failure: a code of the component
// boundary plus a message for the user. Inside the server it travels as an exception so
// that a failure midway through an operation unwinds its transaction; every service
// operation catches it at its boundary and turns it into its failure code and error
// object (platform::Fail), so no exception ever leaves the server.
class StorageError : public std::runtime_error {
public:
    StorageError(HRESULT code, const std::string& message)
        : std::runtime_error(message), code_(code) {}

    HRESULT Code() const { return code_; }

private:
    HRESULT code_;
};

} // namespace workspace_server
