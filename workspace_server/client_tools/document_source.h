#pragma once

#include "workspace_server/client_tools/datasheet_page.h"
#include "workspace_server/documents/document_content.h"

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

struct ServiceContext;

// The documents of one service operation as the client tools read them: a datasheet
// version's pages, a diagram version's drawing, and the titles that name them.
// Unknown OIDs are DB_E_NOTFOUND, a version outside 1..4 or an object of the wrong kind
// E_INVALIDARG, a version the document does not have DB_E_NOTFOUND.
class DocumentSource {
public:
    explicit DocumentSource(ServiceContext& context);

    std::vector<DatasheetPage> Datasheet(Oid oid, std::int32_t version);
    std::string Diagram(Oid oid, std::int32_t version);

    std::string Name(Oid oid);
    // "DS-P-101A (Current)".
    std::string Title(Oid oid, std::int32_t version);
    // The name followed by the version's name in brackets; E_INVALIDARG outside 1..4.
    static std::string VersionTitle(std::string_view name, std::int32_t version);
    // The workspace's name, for the documents folder.
    std::string WorkspaceName();

    static const char* VersionName(DocumentVersion version);

private:
    ServiceContext& context_;
    DocumentContent content_;
};

} // namespace workspace_server
