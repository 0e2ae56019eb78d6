#pragma once

#include "server/client_tools.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace workspace_server {

class DocumentSource;
struct ServiceContext;

// The client tools' work on engineering documents. Every document is rendered to a file in
// the documents folder (DocumentFolder) and opened with the desktop's default handler
// through the UI host:
// - a datasheet version as an HTML page and a spreadsheet (CSV) file; OpenDatasheet opens
//   the page in mode 0 (view) and the page and then the spreadsheet in mode 1 (edit);
// - a diagram version as its SVG drawing;
// - a datasheet comparison as an HTML report, or in the Excel variant as a CSV file;
// - a diagram comparison as an HTML report with both drawings.
// PrintDatasheets and SaveDatasheets take no workspace: they work in the one given to
// SetWorkspace (E_FAIL before that). Every operation reads in one read transaction.
class ClientToolsDocuments : public virtual IVXClientTools {
public:
    HRESULT SetWorkspace(const WorkspacePtr& workspace) override;
    HRESULT CompareDatasheets(const WorkspacePtr& workspace, std::int32_t oidA,
                              std::int32_t versionA, std::int32_t oidB,
                              std::int32_t versionB) override;
    HRESULT CompareDiagrams(const WorkspacePtr& workspace, std::int32_t oidA, std::int32_t versionA,
                            std::int32_t oidB, std::int32_t versionB) override;
    HRESULT OpenDatasheet(const WorkspacePtr& workspace, std::int32_t oid, std::int32_t version,
                          std::int32_t mode) override;
    HRESULT CompareDatasheetsInExcel(const WorkspacePtr& workspace, std::int32_t oidA,
                                     std::int32_t versionA, std::int32_t oidB,
                                     std::int32_t versionB) override;
    // All the datasheets in one print job; without a printer one PDF file, then opened.
    HRESULT PrintDatasheets(const platform::VariantArray& oids, std::int32_t version) override;
    // One HTML page and one CSV file per datasheet in the target folder, which must exist.
    // A file of the same name is never replaced: the datasheet's files are then named
    // "<name> (<version>) (2)", "(3)", ... whichever number neither file has yet.
    HRESULT SaveDatasheets(const platform::VariantArray& oids, std::int32_t version,
                           const std::string& targetFolder) override;
    // Kind "Diagram" (any letter case) with the diagram's OID in decimal: its current
    // drawing is opened. Anything else is E_INVALIDARG and starts nothing.
    HRESULT Spawn(const WorkspacePtr& workspace, const std::string& kind,
                  const platform::Variant& serverReference, bool& started) override;
    HRESULT HighlightPipe(const WorkspacePtr& workspace, std::int32_t pipeOid,
                          bool& shown) override;
    HRESULT HighlightComponent(const WorkspacePtr& workspace, std::int32_t pipeOid,
                               std::int32_t componentOid, bool& shown) override;
    HRESULT OpenDiagram(const WorkspacePtr& workspace, std::int32_t oid, std::int32_t version,
                        platform::ComponentPtr& diagram) override;
    HRESULT PrintDiagram(const WorkspacePtr& workspace, std::int32_t oid, std::int32_t version,
                         platform::ComponentPtr& diagram) override;
    HRESULT PrintReport(const WorkspacePtr& workspace, const std::string& title,
                        const std::string& text) override;

private:
    // The pipe (and, when not 0, its component) marked on the first of the pipe's
    // diagrams that draws it; false when none does.
    bool Highlight(ServiceContext& context, std::int32_t pipeOid, std::int32_t componentOid);
    // Writes the diagram's drawing to the documents folder and opens it.
    std::filesystem::path OpenDrawing(DocumentSource& source, const std::string& svg,
                                      std::string_view title);
    // Runs the body in a read transaction of the workspace given to SetWorkspace.
    HRESULT RunInGivenWorkspace(const char* operation,
                                const std::function<void(ServiceContext&)>& body);

    WorkspacePtr workspace_;
};

} // namespace workspace_server
