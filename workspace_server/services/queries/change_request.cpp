/*
 * Applies a "Change" element's NewFolder, RenameFolder and FileObjects children in document order
 * inside one write transaction, each through the embedded folder services. Check turns a failed
 * service HRESULT into a thrown service error carrying the message from the thread's error
 * document, so Run never reaches Commit. Each handler that succeeds ends with AddFolder, which
 * appends one "Folder" element to the reply, re-read from the store after the change and mapped to
 * the folder tree's numbering.
 */
#include "workspace_server/services/queries/change_request.h"

#include "platform/error_document_scanner.h"
#include "platform/error_info.h"
#include "platform/variant_array.h"
#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/request_values.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/embedded_folder_services.h"
#include "workspace_server/services/folders/folder_lookup.h"
#include "workspace_server/storage/transaction.h"

namespace workspace_server {

namespace {

constexpr const char* kDefaultFolderClass = "Folder";

// The message of the error document a failed service left on the thread.
std::string ServiceMessage() {
    // Without error info on the thread, a fixed message stands in, so the thrown error never has
    // an empty text.
    platform::ErrorInfoPtr error = platform::GetErrorInfo();
    if (!error) {
        return "The folder services refused the change.";
    }
    platform::ErrorDocumentScanner scanner(error->Description());
    platform::ErrorAttribute attribute;
    while (scanner.Next(attribute)) {
        // Only a "Desc" attribute on element 0 is taken. If none is found, the whole description
        // is returned as it is.
        if (attribute.element == 0 && attribute.name == "Desc") {
            return std::string(attribute.value);
        }
    }
    return error->Description();
}

// Ends the change request with a service's failure, so that the transaction around the
// whole request rolls back what went before.
void Check(HRESULT hr) {
    if (Failed(hr)) {
        ThrowServiceError(hr, ServiceMessage());
    }
}

} // namespace

WorkspaceStore& ChangeRequest::Store() {
    return workspace_->Store();
}

std::string ChangeRequest::Run(const pugi::xml_node& change) {
    pugi::xml_document reply;
    pugi::xml_node event = reply.append_child("Event");
    Transaction transaction(Store().GetDatabase(), TransactionKind::Write);
    // Text and comment nodes between the changes are skipped. An unknown change name throws before
    // anything is committed.
    for (pugi::xml_node element : change.children()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        std::string_view name = platform::BaseName(element);
        if (name == "NewFolder") {
            NewFolder(element, event);
        } else if (name == "RenameFolder") {
            RenameFolder(element, event);
        } else if (name == "FileObjects") {
            FileObjects(element, event);
        } else {
            ThrowServiceError(E_INVALIDARG, "Unknown change \"" + std::string(name) +
                                                "\"; the changes are NewFolder, RenameFolder "
                                                "and FileObjects.");
        }
    }
    // Every change that gets past its handler appends one "Folder" element, so an empty reply here
    // means the "Change" element had no child elements.
    if (!event.first_child()) {
        ThrowServiceError(E_INVALIDARG, "The change request asks for no change.");
    }
    // The commit comes only after every change and the emptiness check have passed. Any throw
    // before it leaves the transaction uncommitted.
    transaction.Commit();
    return platform::XmlToString(reply);
}

void ChangeRequest::NewFolder(const pugi::xml_node& element, pugi::xml_node event) {
    std::int32_t parent = RequiredIntegerAttribute(element, "Parent");
    // A missing "Class" gives "Folder". A missing "Name" reaches the service as "", and the
    // service's own rules decide on it.
    std::string className = element.attribute("Class").as_string(kDefaultFolderClass);
    std::int32_t created = 0;
    // The service writes the new folder's OID into created, and AddFolder then reads that folder
    // back for the reply.
    Check(EmbeddedFolderServices().NewFolder(className, element.attribute("Name").value(), parent,
                                             workspace_, created));
    AddFolder(event, created);
}

void ChangeRequest::RenameFolder(const pugi::xml_node& element, pugi::xml_node event) {
    std::int32_t oid = RequiredIntegerAttribute(element, "OID");
    // The OID is resolved through FolderLookup before any message is built, and the returned
    // record's OID goes into the message.
    ObjectRecord folder = FolderLookup(Store()).Folder(oid);
    // The rename message of the attribute services, built through the DOM so that any
    // name stays a value.
    pugi::xml_document message;
    pugi::xml_node attributes = message.append_child("Attributes");
    attributes.append_attribute("OID") = folder.oid;
    pugi::xml_node attribute = attributes.append_child("Attribute");
    attribute.append_attribute("Name") = "DisplayName";
    attribute.append_attribute("DataType") = "String";
    pugi::xml_node value = attribute.append_child("String");
    value.append_attribute("Data") = element.attribute("Name").value();
    // IsSet="1" marks the value as set, including when the requested name is empty.
    value.append_attribute("IsSet") = "1";
    Check(EmbeddedFolderServices().SetObjectAttributes(platform::XmlToString(message), workspace_));
    AddFolder(event, oid);
}

void ChangeRequest::FileObjects(const pugi::xml_node& element, pugi::xml_node event) {
    std::int32_t folder = RequiredIntegerAttribute(element, "Folder");
    FolderLookup(Store()).Folder(folder); // a folder, not a pipe: events name folders
    platform::VariantArray oids(1);
    for (pugi::xml_node object : element.children("Object")) {
        oids.Append(platform::Variant(RequiredIntegerAttribute(object, "OID")));
    }
    // An empty FileObjects is refused here instead of being passed to the folder services.
    if (oids.Count() == 0) {
        ThrowServiceError(E_INVALIDARG, "\"FileObjects\" names no object to file.");
    }
    Check(EmbeddedFolderServices().AddObjectsToFolder(workspace_, folder, oids));
    AddFolder(event, folder);
}

void ChangeRequest::AddFolder(pugi::xml_node event, std::int32_t requested) {
    WorkspaceStore& store = Store();
    // The folder is read after the change, so a renamed folder is reported under its new name.
    ObjectRecord folder = FolderLookup(store).Folder(requested);
    const Oid root = store.RootFolder();
    std::int32_t parent = -1; // the root has none
    if (folder.oid != root) {
        std::vector<Oid> containers = store.Folders().ContainersOf(folder.oid);
        // Only the first container counts. For example, a folder filed directly in the root, or in
        // no folder, gets ParentID 0, and folder 15 filed in folder 12 gets ParentID 12.
        parent = containers.empty() || containers.front() == root ? 0 : containers.front();
    }
    pugi::xml_node element = event.append_child("Folder");
    element.append_attribute("Name") = folder.name.c_str();
    // The root is reported as ID 0 with ParentID -1, whatever its real OID is.
    element.append_attribute("ID") = folder.oid == root ? 0 : folder.oid;
    element.append_attribute("ParentID") = parent;
}

} // namespace workspace_server
