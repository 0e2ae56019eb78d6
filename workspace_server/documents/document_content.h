#pragma once

#include "workspace_server/model/model_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// The versions an engineering document keeps: the current one is made from the workspace
// as it is now; the submitted, checked and issued ones are snapshots stored when the
// document reached that state.
enum class DocumentVersion { Current = 1, Submitted = 2, Checked = 3, Issued = 4 };

enum class DocumentKind { Datasheet, Diagram };

// One version of a document as it is kept: the pages of a datasheet, or the schematic of a
// diagram.
struct DocumentSnapshot {
    DocumentKind kind = DocumentKind::Datasheet;
    std::vector<std::string> pages; // datasheets
    std::string schematic;          // diagrams
};

// Reads and makes the content of datasheets and diagrams.
//
// A datasheet version is a list of pages; each page is one XML text with the root
// "DatasheetPage" (see PROTOCOL.md, "Engineering documents"). A diagram version is one SVG
// text in which every drawn object is an element with id "oid-<OID>" and a class of
// "equipment", "pipe" or "component", so that a viewer can find and highlight it.
//
// Every operation fails with a StorageError: DB_E_NOTFOUND for an unknown OID or a version
// the document does not have, E_INVALIDARG for an object that is not a datasheet or a
// diagram, or a version number outside 1..4.
class DocumentContent {
public:
    explicit DocumentContent(WorkspaceStore& store) : store_(store) {}

    DocumentKind Kind(Oid document) const;
    bool HasVersion(Oid document, DocumentVersion version) const;

    std::vector<std::string> DatasheetPages(Oid datasheet, DocumentVersion version) const;
    std::string DiagramSchematic(Oid diagram, DocumentVersion version) const;

    // The version number a client sends, checked to lie in 1..4.
    static DocumentVersion VersionFromNumber(long number);

    // Either kind of document in one shape.
    DocumentSnapshot Read(Oid document, DocumentVersion version) const;
    // The current version as it would read with another status and revision: what a
    // review step stores before the document's own attributes change.
    DocumentSnapshot Current(Oid document, std::string_view status,
                             std::string_view revision) const;
    // Stores a snapshot as the submitted, checked or issued version (E_INVALIDARG for the
    // current one, or a snapshot of the other kind); history records the change.
    void Store(Oid document, DocumentVersion version, const DocumentSnapshot& snapshot,
               const ChangeAuthor& author);
    // Removes a stored version; nothing when it is not there.
    void Clear(Oid document, DocumentVersion version, const ChangeAuthor& author);

    // The attribute that keeps a stored version: "SubmittedPages", "IssuedSchematic", ...
    static std::string VersionAttribute(DocumentKind kind, DocumentVersion version);

private:
    WorkspaceStore& store_;
};

} // namespace workspace_server
