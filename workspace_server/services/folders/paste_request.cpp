/*
 * Parses the XML body of a PasteObjects request into a PasteRequest. It fails with E_INVALIDARG at
 * the first element or attribute that is missing or out of range.
 */
#include "workspace_server/services/folders/paste_request.h"

#include "platform/hresult.h"
#include "platform/xml.h"
#include "workspace_server/services/core/request_values.h"
#include "workspace_server/services/core/service_operation.h"

#include <unordered_set>

namespace workspace_server {

namespace {

PasteType ReadPasteType(const pugi::xml_node& root) {
    std::int32_t type = RequiredIntegerAttribute(root, "PasteType");
    // Only the three declared values are accepted. 3, which would combine copy and move, is
    // refused like any other number.
    for (PasteType known : {PasteType::Copy, PasteType::Move, PasteType::Link}) {
        if (type == static_cast<std::int32_t>(known)) {
            return known;
        }
    }
    ThrowServiceError(E_INVALIDARG, "The paste type " + std::to_string(type) +
                                        " is none of 1 (copy), 2 (move) and 4 (link)");
}

} // namespace

PasteRequest PasteRequest::Read(std::string_view text) {
    pugi::xml_document document;
    ParseRequest(text, document);
    pugi::xml_node root = document.document_element();
    if (platform::BaseName(root) != "PasteObjects") {
        ThrowServiceError(E_INVALIDARG, "The paste request is not a \"PasteObjects\" element");
    }
    PasteRequest request;
    request.toFolder = RequiredIntegerAttribute(root, "ToFolderOID");
    request.type = ReadPasteType(root);

    pugi::xml_node data = root.child("PasteData");
    if (!data) {
        ThrowServiceError(E_INVALIDARG, "The paste request holds no \"PasteData\" element");
    }
    // The attribute must be present; its value is only compared with the workspace name later, by
    // the paste.
    pugi::xml_attribute fromWorkspace = data.attribute("FromWorkspace");
    if (!fromWorkspace) {
        ThrowServiceError(E_INVALIDARG, "The paste data does not name the workspace it comes from");
    }
    request.fromWorkspace = fromWorkspace.value();
    request.fromFolder = OptionalIntegerAttribute(data, "FromFolderOID");
    // Checked only after FromFolderOID is read, because copy and link do without it.
    if (request.type == PasteType::Move && !request.fromFolder) {
        ThrowServiceError(E_INVALIDARG,
                          "The paste data of a move does not name the folder it comes from");
    }
    // Keeps the first occurrence of each OID: Object children 42, 7, 42 give objects [42, 7].
    std::unordered_set<Oid> seen;
    for (pugi::xml_node object : data.children("Object")) {
        Oid oid = RequiredIntegerAttribute(object, "OID");
        if (seen.insert(oid).second) {
            request.objects.push_back(oid);
        }
    }
    return request;
}

} // namespace workspace_server
