/*
 * Reads documents for the client tools through DocumentContent over the context's store. It turns
 * version numbers into DocumentVersion values and datasheet page texts into DatasheetPage records.
 * Titles pair an object's name with the version's name. The context is held by reference, so it
 * must outlive the source.
 */
#include "workspace_server/client_tools/document_source.h"

#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

DocumentSource::DocumentSource(ServiceContext& context)
    : context_(context), content_(context.store) {}

std::vector<DatasheetPage> DocumentSource::Datasheet(Oid oid, std::int32_t version) {
    return DatasheetPage::ReadAll(
        content_.DatasheetPages(oid, DocumentContent::VersionFromNumber(version)));
}

std::string DocumentSource::Diagram(Oid oid, std::int32_t version) {
    return content_.DiagramSchematic(oid, DocumentContent::VersionFromNumber(version));
}

std::string DocumentSource::Name(Oid oid) {
    return context_.store.Objects().Get(oid).name;
}

std::string DocumentSource::Title(Oid oid, std::int32_t version) {
    return VersionTitle(Name(oid), version);
}

std::string DocumentSource::VersionTitle(std::string_view name, std::int32_t version) {
    return std::string(name) + " (" + VersionName(DocumentContent::VersionFromNumber(version)) +
           ")";
}

std::string DocumentSource::WorkspaceName() {
    return context_.store.Name();
}

const char* DocumentSource::VersionName(DocumentVersion version) {
    switch (version) {
    case DocumentVersion::Current:
        return "Current";
    case DocumentVersion::Submitted:
        return "Submitted";
    case DocumentVersion::Checked:
        return "Checked";
    case DocumentVersion::Issued:
        return "Issued";
    }
    // Reached only by a value outside the four named versions, which gives an empty name.
    return "";
}

} // namespace workspace_server
