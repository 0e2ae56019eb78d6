/*
 * Frames every service operation. Guard runs a body and converts what it throws into an HRESULT
 * through Report, which hands platform::Fail the code, the operation name and an ErrorDocument.
 * ThrowServiceError raises a StorageError, and Guard maps it back to that same code. The workspace
 * overload resolves the embedded workspace, starts a transaction before the body and commits it
 * only after the body returns. ParseRequest and the array readers are helpers that bodies call,
 * and they fail through ThrowServiceError.
 */
#include "workspace_server/services/core/service_operation.h"

#include "platform/error_info.h"
#include "platform/system_messages.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <new>

namespace workspace_server {
namespace {

// The message goes inside a double-quoted attribute of the error element, so each double quote
// becomes an apostrophe: say "hi" becomes say 'hi'.
std::string WithApostrophes(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c == '"') {
            c = '\'';
        }
    }
    return result;
}

HRESULT Report(const char* operation, HRESULT code, const std::string& message) {
    return platform::Fail(code, operation, ErrorDocument(message, operation, code));
}

// Runs the body and converts whatever it throws into a failure code with its document.
HRESULT Guard(const char* operation, const std::function<void()>& body) {
    try {
        body();
        return S_OK;
    } catch (const StorageError& error) {
        return Report(operation, error.Code(), error.what());
    } catch (const std::bad_alloc&) {
        return Report(operation, E_OUTOFMEMORY, "Not enough memory to complete the operation");
    } catch (const std::exception& error) {
        return Report(operation, E_UNEXPECTED, error.what());
    }
}

} // namespace

std::string ErrorDocument(const std::string& message, const char* source, HRESULT code) {
    std::string name = platform::FailureCodeName(code);
    // When the platform has no name for the code, it is written in hexadecimal; the cast to
    // unsigned keeps a negative HRESULT from printing with a sign.
    if (name.empty()) {
        name = platform::Format("0x%x", static_cast<std::uint32_t>(code));
    }
    std::string element = "<VXError Desc=\"" + WithApostrophes(message) + "\" ";
    // A null or empty source leaves out the Src attribute entirely.
    if (source && *source) {
        element += "Src=\"" + WithApostrophes(source) + "\" ";
    }
    return element + "HR=\"" + name + "\" />";
}

void ThrowServiceError(HRESULT code, const std::string& message) {
    throw StorageError(code, message);
}

HRESULT RunServiceOperation(const char* operation, const std::function<void()>& body) {
    return Guard(operation, body);
}

HRESULT RunServiceOperation(const char* operation, const WorkspacePtr& workspace,
                            TransactionKind kind,
                            const std::function<void(ServiceContext&)>& body) {
    return Guard(operation, [&] {
        EmbeddedWorkspace* embedded = EmbeddedWorkspace::From(workspace);
        if (!embedded) {
            ThrowServiceError(E_INVALIDARG, "The workspace object does not belong to this server");
        }
        if (!embedded->IsOpen()) {
            ThrowServiceError(E_FAIL, "The workspace is not open");
        }
        // The context holds references into the embedded workspace and is valid only for the
        // duration of this call.
        ServiceContext context{*embedded, embedded->Store(), embedded->Author()};
        // The transaction begins before the body runs; if the body throws, Commit is skipped and
        // the exception travels on to Guard.
        Transaction transaction(context.store.GetDatabase(), kind);
        body(context);
        transaction.Commit();
    });
}

void ParseRequest(std::string_view text, pugi::xml_document& document) {
    // Size is checked first, so an oversized request costs no UTF-8 scan and no parse; the limit
    // is 64 MiB.
    if (text.size() > kMaxRequestBytes) {
        ThrowServiceError(E_INVALIDARG, "The request is too large");
    }
    // The parser passes any bytes through; text that is not UTF-8 would be stored and then
    // shown changed, so a request must be UTF-8 as XML requires.
    if (std::size_t at = platform::FindInvalidUtf8(text); at != std::string_view::npos) {
        ThrowServiceError(E_INVALIDARG, "The request is not well-formed: the bytes at offset " +
                                            std::to_string(at) + " are not UTF-8 text");
    }
    platform::XmlLoadResult loaded = platform::LoadXml(text, document);
    if (!loaded) {
        ThrowServiceError(E_INVALIDARG, "The request is not well-formed: " + loaded.error);
    }
}

std::vector<std::int32_t> ReadInt32Array(const platform::VariantArray& values,
                                         const std::string& notAnIntegerMessage) {
    std::vector<std::int32_t> result;
    result.reserve(values.Count());
    for (const platform::Variant& item : values.Items()) {
        platform::Variant converted;
        // The conversion rules of platform::ChangeType decide what counts as an integer; the first
        // element that fails aborts the whole read, leaving no partial result.
        if (Failed(platform::ChangeType(item, platform::VarType::Int32, converted))) {
            ThrowServiceError(E_INVALIDARG, notAnIntegerMessage);
        }
        result.push_back(converted.Int());
    }
    return result;
}

std::vector<Oid> ReadOidArray(const platform::VariantArray& oids) {
    // OIDs are read as plain 32-bit integers; nothing here checks that they name existing objects.
    return ReadInt32Array(oids, "An element of the OID list is not an OID");
}

} // namespace workspace_server
