#pragma once

#include "platform/hresult.h"
#include "platform/variant_array.h"
#include "server/workspace.h"
#include "workspace_server/model/model_types.h"
#include "workspace_server/storage/database.h"

#include <functional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

class EmbeddedWorkspace;
class WorkspaceStore;

// What one service operation works with.
struct ServiceContext {
    EmbeddedWorkspace& workspace;
    WorkspaceStore& store;
    ChangeAuthor author;
};

// The frame of every service operation. It resolves the embedded workspace (another
// server's object is E_INVALIDARG), requires it open (E_FAIL), runs the body in one
// transaction that commits whole or changes nothing, and turns any failure into its
// code plus an error document left as the thread's error object. No exception leaves it.
HRESULT RunServiceOperation(const char* operation, const WorkspacePtr& workspace,
                            TransactionKind kind, const std::function<void(ServiceContext&)>& body);

// The same frame for work that needs no workspace.
HRESULT RunServiceOperation(const char* operation, const std::function<void()>& body);

// Ends the operation with a failure code and a message for the user.
[[noreturn]] void ThrowServiceError(HRESULT code, const std::string& message);

// One error element: what the server hands the client as an error object's description,
// so that the client's error scope keeps the message whole.
std::string ErrorDocument(const std::string& message, const char* source, HRESULT code);

// Loads request XML strictly; a malformed or oversized request is E_INVALIDARG.
void ParseRequest(std::string_view text, pugi::xml_document& document);
inline constexpr std::size_t kMaxRequestBytes = 64u << 20;

// The elements of an array as 32-bit integers; an element that does not convert is
// E_INVALIDARG with the message given.
std::vector<std::int32_t> ReadInt32Array(const platform::VariantArray& values,
                                         const std::string& notAnIntegerMessage);

// The OIDs of an OID array; an element that is no 32-bit integer is E_INVALIDARG.
std::vector<Oid> ReadOidArray(const platform::VariantArray& oids);

} // namespace workspace_server
