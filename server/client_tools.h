#pragma once

#include "platform/variant.h"
#include "platform/variant_array.h"
#include "server/workspace.h"

#include <cstdint>
#include <string>

// What the client tools component does with engineering documents: it renders datasheets
// and diagrams to files, opens them with the desktop's default handler, prints them and
// compares two of them. Versions: 1 current, 2 submitted, 3 checked, 4 issued.

// The modes of OpenDatasheet.
inline constexpr std::int32_t kOpenDatasheetToView = 0; // the page only
inline constexpr std::int32_t kOpenDatasheetToEdit = 1; // the page and the spreadsheet file

class IVXClientTools : public virtual platform::Component {
public:
    // The workspace that PrintDatasheets and SaveDatasheets work in (they take none).
    virtual HRESULT SetWorkspace(const WorkspacePtr& workspace) = 0;

    // A side-by-side difference report of two datasheets of one datasheet template.
    virtual HRESULT CompareDatasheets(const WorkspacePtr& workspace, std::int32_t oidA,
                                      std::int32_t versionA, std::int32_t oidB,
                                      std::int32_t versionB) = 0;
    // The two schematics side by side, with the objects added and removed between them.
    virtual HRESULT CompareDiagrams(const WorkspacePtr& workspace, std::int32_t oidA,
                                    std::int32_t versionA, std::int32_t oidB,
                                    std::int32_t versionB) = 0;
    virtual HRESULT OpenDatasheet(const WorkspacePtr& workspace, std::int32_t oid,
                                  std::int32_t version, std::int32_t mode) = 0;
    // The comparison of CompareDatasheets as a spreadsheet file.
    virtual HRESULT CompareDatasheetsInExcel(const WorkspacePtr& workspace, std::int32_t oidA,
                                             std::int32_t versionA, std::int32_t oidB,
                                             std::int32_t versionB) = 0;
    virtual HRESULT PrintDatasheets(const platform::VariantArray& oids, std::int32_t version) = 0;
    virtual HRESULT SaveDatasheets(const platform::VariantArray& oids, std::int32_t version,
                                   const std::string& targetFolder) = 0;

    // Opens a document by its kind ("Diagram") and server reference (the OID in decimal).
    virtual HRESULT Spawn(const WorkspacePtr& workspace, const std::string& kind,
                          const platform::Variant& serverReference, bool& started) = 0;
    // Opens the first diagram that shows the pipe (or the pipe's component) with it
    // marked. S_FALSE and `shown` false when no diagram shows it.
    virtual HRESULT HighlightPipe(const WorkspacePtr& workspace, std::int32_t pipeOid,
                                  bool& shown) = 0;
    virtual HRESULT HighlightComponent(const WorkspacePtr& workspace, std::int32_t pipeOid,
                                       std::int32_t componentOid, bool& shown) = 0;

    // Open or print one diagram version; `diagram` offers IVXDiagramSheet.
    virtual HRESULT OpenDiagram(const WorkspacePtr& workspace, std::int32_t oid,
                                std::int32_t version, platform::ComponentPtr& diagram) = 0;
    virtual HRESULT PrintDiagram(const WorkspacePtr& workspace, std::int32_t oid,
                                 std::int32_t version, platform::ComponentPtr& diagram) = 0;
    // Prints a report of plain text lines (a usage list, say) under its title, as documents
    // print: to the default printer, else into a PDF in the workspace's documents folder,
    // which is then opened.
    virtual HRESULT PrintReport(const WorkspacePtr& workspace, const std::string& title,
                                const std::string& text) = 0;
};

// The drawing sheet of a diagram that was opened or printed.
class IVXDiagramSheet : public virtual platform::Component {
public:
    virtual HRESULT GetPageCount(std::int32_t& pages) = 0;
    // The sheet's size in millimetres.
    virtual HRESULT GetSheetWidth(std::int32_t& millimetres) = 0;
    virtual HRESULT GetSheetHeight(std::int32_t& millimetres) = 0;
    // "W H" (two whole numbers of millimetres, "%ld %ld"): the opened drawing is shown
    // whole in a view of that size. S_FALSE for a printed diagram, which has no view.
    virtual HRESULT ZoomToFit(const std::string& extent) = 0;
};

// The client tools component; null when it cannot be created (its error is dropped: the
// callers say so in their own words).
std::shared_ptr<IVXClientTools> CreateClientTools();
