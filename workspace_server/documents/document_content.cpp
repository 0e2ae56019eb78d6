/*
 * Works out what kind of document an object is and maps each stored version to the attribute that
 * keeps it, so reads, stores and clears all go through Kind and VersionAttribute first. The
 * current version is never stored: Current builds it fresh with DatasheetPageBuilder or
 * DiagramDrawer. Submitted, checked and issued versions live in the default case, as a vector of
 * byte values (one per page) for a datasheet, or as one byte value for a diagram. Read,
 * DatasheetPages and DiagramSchematic return either form, and Store and Clear write or remove it
 * under the change author.
 */
#include "workspace_server/documents/document_content.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/documents/datasheet_page_builder.h"
#include "workspace_server/documents/diagram_drawer.h"
#include "workspace_server/documents/document_fields.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/storage_error.h"

namespace workspace_server {

namespace {

// Word used only in error messages; the empty fallback is reached only for a value outside the
// four enumerators.
const char* VersionWord(DocumentVersion version) {
    switch (version) {
    case DocumentVersion::Current:
        return "current";
    case DocumentVersion::Submitted:
        return "submitted";
    case DocumentVersion::Checked:
        return "checked";
    case DocumentVersion::Issued:
        return "issued";
    }
    return "";
}

// Any kind other than Datasheet reads as "diagram".
const char* KindWord(DocumentKind kind) {
    return kind == DocumentKind::Datasheet ? "datasheet" : "diagram";
}

} // namespace

// An unknown OID throws DB_E_NOTFOUND before the class is looked at; derivation is tested against
// "Datasheet" first, so a class derived from both answers Datasheet.
DocumentKind DocumentContent::Kind(Oid document) const {
    std::optional<ObjectRecord> object = store_.Objects().Find(document);
    if (!object) {
        throw StorageError(DB_E_NOTFOUND, platform::Format("There is no object %d.", document));
    }
    if (store_.Classes().IsDerived(object->className, "Datasheet")) {
        return DocumentKind::Datasheet;
    }
    if (store_.Classes().IsDerived(object->className, "Diagram")) {
        return DocumentKind::Diagram;
    }
    throw StorageError(E_INVALIDARG,
                       platform::Format("The object %d (\"%s\", class %s) is not a datasheet or a "
                                        "diagram.",
                                        document, object->name.c_str(), object->className.c_str()));
}

// The name joins the state and a kind suffix, e.g. Checked on a diagram gives "CheckedSchematic"
// and Submitted on a datasheet gives "SubmittedPages"; Current maps to null and throws, which is
// how Store and Clear reject the current version.
std::string DocumentContent::VersionAttribute(DocumentKind kind, DocumentVersion version) {
    const char* state = version == DocumentVersion::Submitted ? "Submitted"
                        : version == DocumentVersion::Checked ? "Checked"
                        : version == DocumentVersion::Issued  ? "Issued"
                                                              : nullptr;
    if (!state) {
        throw StorageError(E_INVALIDARG, "The current version of a document is not stored.");
    }
    return std::string(state) + (kind == DocumentKind::Datasheet ? "Pages" : "Schematic");
}

// The enum's values are 1..4, so a number in range casts directly, e.g. 3 becomes Checked.
DocumentVersion DocumentContent::VersionFromNumber(long number) {
    if (number < 1 || number > 4) {
        throw StorageError(E_INVALIDARG,
                           platform::Format("%ld is not a document version (1 current, 2 "
                                            "submitted, 3 checked, 4 issued).",
                                            number));
    }
    return static_cast<DocumentVersion>(number);
}

// Kind runs first, so an unknown or non-document OID throws even when the question is about the
// current version, which otherwise always exists.
bool DocumentContent::HasVersion(Oid document, DocumentVersion version) const {
    DocumentKind kind = Kind(document);
    if (version == DocumentVersion::Current) {
        return true;
    }
    CaseId caseId = store_.Cases().Default().id;
    std::string attribute = VersionAttribute(kind, version);
    // A datasheet has the version when at least one page is stored; a diagram has it when its
    // single value is present.
    if (kind == DocumentKind::Datasheet) {
        return !store_.Attributes().GetVector(document, attribute, caseId).empty();
    }
    return store_.Attributes().Get(ValueKey{document, attribute, caseId}).has_value();
}

// A fresh page builder or drawer is made on each call, each reading the workspace as it is now
// with the given status and revision stamped in.
DocumentSnapshot DocumentContent::Current(Oid document, std::string_view status,
                                          std::string_view revision) const {
    DocumentSnapshot snapshot;
    snapshot.kind = Kind(document);
    if (snapshot.kind == DocumentKind::Datasheet) {
        snapshot.pages = DatasheetPageBuilder(store_).Build(document, status, revision);
    } else {
        snapshot.schematic = DiagramDrawer(store_).Draw(document, status, revision);
    }
    return snapshot;
}

DocumentSnapshot DocumentContent::Read(Oid document, DocumentVersion version) const {
    DocumentKind kind = Kind(document);
    // The current version is stamped with the document's own Status and Revision fields.
    if (version == DocumentVersion::Current) {
        DocumentFields fields(store_, document);
        return Current(document, fields.Text("Status"), fields.Text("Revision"));
    }
    // This check also makes sure the single diagram value exists, so the optional dereferenced
    // below holds a value.
    if (!HasVersion(document, version)) {
        throw StorageError(DB_E_NOTFOUND,
                           platform::Format("The %s \"%s\" has no %s version.", KindWord(kind),
                                            store_.Objects().Get(document).name.c_str(),
                                            VersionWord(version)));
    }
    DocumentSnapshot snapshot;
    snapshot.kind = kind;
    CaseId caseId = store_.Cases().Default().id;
    std::string attribute = VersionAttribute(kind, version);
    if (kind == DocumentKind::Datasheet) {
        // Pages come back in the stored vector order.
        for (const AttributeValue& page :
             store_.Attributes().GetVector(document, attribute, caseId)) {
            snapshot.pages.push_back(page.data);
        }
    } else {
        snapshot.schematic = store_.Attributes().Get(ValueKey{document, attribute, caseId})->data;
    }
    return snapshot;
}

std::vector<std::string> DocumentContent::DatasheetPages(Oid datasheet,
                                                         DocumentVersion version) const {
    // Read repeats the kind lookup; testing it here gives a message that names the wrong kind.
    if (Kind(datasheet) != DocumentKind::Datasheet) {
        throw StorageError(
            E_INVALIDARG,
            platform::Format("The object %d is a diagram, not a datasheet.", datasheet));
    }
    return Read(datasheet, version).pages;
}

std::string DocumentContent::DiagramSchematic(Oid diagram, DocumentVersion version) const {
    if (Kind(diagram) != DocumentKind::Diagram) {
        throw StorageError(
            E_INVALIDARG,
            platform::Format("The object %d is a datasheet, not a diagram.", diagram));
    }
    return Read(diagram, version).schematic;
}

void DocumentContent::Store(Oid document, DocumentVersion version, const DocumentSnapshot& snapshot,
                            const ChangeAuthor& author) {
    DocumentKind kind = Kind(document);
    // A snapshot of the other kind is rejected before VersionAttribute runs, so the kind error is
    // reported ahead of the current-version error.
    if (snapshot.kind != kind) {
        throw StorageError(E_INVALIDARG,
                           platform::Format("A %s version cannot be stored in the "
                                            "%s %d.",
                                            KindWord(snapshot.kind), KindWord(kind), document));
    }
    std::string attribute = VersionAttribute(kind, version);
    CaseId caseId = store_.Cases().Default().id;
    if (kind == DocumentKind::Datasheet) {
        std::vector<AttributeValue> pages;
        for (const std::string& page : snapshot.pages) {
            pages.push_back(AttributeValue::Bytes(page));
        }
        // An empty page list clears the attribute instead of storing an empty vector, so
        // HasVersion then reports that there is no such version.
        if (pages.empty()) {
            store_.Attributes().Clear(ValueKey{document, attribute, caseId}, author);
        } else {
            store_.Attributes().SetVector(document, attribute, caseId, pages, author);
        }
    } else {
        store_.Attributes().Set(ValueKey{document, attribute, caseId},
                                AttributeValue::Bytes(snapshot.schematic), author);
    }
}

// Kind is resolved first, so an unknown OID or a non-document throws before anything is cleared;
// Current throws E_INVALIDARG from VersionAttribute.
void DocumentContent::Clear(Oid document, DocumentVersion version, const ChangeAuthor& author) {
    std::string attribute = VersionAttribute(Kind(document), version);
    store_.Attributes().Clear(ValueKey{document, attribute, store_.Cases().Default().id}, author);
}

} // namespace workspace_server
