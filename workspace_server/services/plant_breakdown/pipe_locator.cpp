/*
 * Builds the LocatePipe reply, which lists the diagrams that show a pipe. Diagrams named by the
 * pipe's ShownOn attribute in the default case come first with status 1. Build then scans the
 * Diagram objects that are not among them, and StoredVersionDraws parses their stored schematic
 * versions for an SVG element with id "oid-<pipe>"; each hit is added with status 0. Every entry
 * also carries the name of the first document folder holding the diagram and the name of the
 * default case.
 */
#include "workspace_server/services/plant_breakdown/pipe_locator.h"

#include "platform/xml.h"
#include "workspace_server/documents/document_content.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <pugixml.hpp>

namespace workspace_server {

namespace {

constexpr const char* kDiagramClass = "Diagram";
constexpr const char* kDocumentFolderClass = "DocumentFolder";
constexpr const char* kShownOnAttribute = "ShownOn";

// StoredVersionDraws stops at the first of these versions that draws the pipe, so this order only
// decides how many schematics are read and parsed.
constexpr DocumentVersion kStoredVersions[] = {DocumentVersion::Submitted, DocumentVersion::Checked,
                                               DocumentVersion::Issued};

// Whether an SVG drawing has an element for the object. The cheap text search rules out
// most drawings before one is parsed.
bool DrawsObject(const std::string& svg, Oid oid) {
    // For OID 88 the id is "oid-88". Because the search includes the closing quote, a drawing that
    // holds only "oid-880" is ruled out.
    const std::string id = "oid-" + std::to_string(oid);
    if (svg.find("\"" + id + "\"") == std::string::npos &&
        svg.find("'" + id + "'") == std::string::npos) {
        return false;
    }
    pugi::xml_document document;
    // A schematic that does not parse counts as not drawing the pipe.
    if (!platform::LoadXml(svg, document)) {
        return false;
    }
    // The id is bound as an XPath variable, so the expression text stays fixed whatever the id
    // holds.
    pugi::xpath_variable_set variables;
    variables.add("id", pugi::xpath_type_string);
    variables.set("id", id.c_str());
    return static_cast<bool>(document.select_node("//*[@id = $id]", &variables));
}

} // namespace

std::vector<Oid> PipeLocator::ShownOn(const ObjectRecord& pipe) {
    CaseId defaultCase = store_.Cases().Default().id;
    std::vector<Oid> diagrams;
    for (const AttributeValue& value :
         store_.Attributes().GetVector(pipe.oid, kShownOnAttribute, defaultCase)) {
        // Unset references (0) are skipped, and a repeated diagram keeps only its first position.
        bool known = value.reference != 0 &&
                     std::find(diagrams.begin(), diagrams.end(), value.reference) == diagrams.end();
        if (known) {
            diagrams.push_back(value.reference);
        }
    }
    return diagrams;
}

bool PipeLocator::StoredVersionDraws(Oid diagram, Oid pipe) {
    DocumentContent content(store_);
    for (DocumentVersion version : kStoredVersions) {
        // HasVersion is checked first, so a schematic is only fetched for versions the diagram
        // actually has.
        if (content.HasVersion(diagram, version) &&
            DrawsObject(content.DiagramSchematic(diagram, version), pipe)) {
            return true;
        }
    }
    return false;
}

std::string PipeLocator::DocumentSetName(Oid diagram) {
    for (Oid container : store_.Folders().ContainersOf(diagram)) {
        std::optional<ObjectRecord> folder = store_.Objects().Find(container);
        // Containers that no longer resolve to an object are passed over, and so are folders not
        // derived from DocumentFolder.
        if (folder && store_.Classes().IsDerived(folder->className, kDocumentFolderClass)) {
            return folder->name;
        }
    }
    return {};
}

std::string PipeLocator::Build(const ObjectRecord& pipe) {
    std::vector<Found> found;
    std::vector<Oid> shownOn = ShownOn(pipe);
    for (const ObjectRecord& diagram : store_.Objects().FindMany(shownOn)) {
        found.push_back({diagram, 1});
    }
    for (const ObjectRecord& diagram : store_.Objects().OfClass(kDiagramClass)) {
        // Every OID in ShownOn is skipped here, even one that FindMany did not return, so no
        // diagram is listed with both statuses.
        bool current = std::find(shownOn.begin(), shownOn.end(), diagram.oid) != shownOn.end();
        if (!current && StoredVersionDraws(diagram.oid, pipe.oid)) {
            found.push_back({diagram, 0});
        }
    }

    // The case name is read once, and every entry carries the same one.
    const std::string caseName = store_.Cases().Default().name;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Diagrams");
    root.append_attribute("PipeOID").set_value(pipe.oid);
    root.append_attribute("PipeName").set_value(pipe.name.c_str());
    for (const Found& entry : found) {
        const std::string reference = std::to_string(entry.diagram.oid);
        pugi::xml_node element = root.append_child("Diagram");
        element.append_attribute("Status").set_value(entry.status);
        element.append_attribute("Name").set_value(entry.diagram.name.c_str());
        element.append_attribute("DocumentSetName")
            .set_value(DocumentSetName(entry.diagram.oid).c_str());
        element.append_attribute("CaseName").set_value(caseName.c_str());
        // ServerReference carries the OID as text; the OID attribute repeats it as a number.
        element.append_attribute("ServerReference").set_value(reference.c_str());
        element.append_attribute("OID").set_value(entry.diagram.oid);
    }
    return platform::XmlToString(document);
}

} // namespace workspace_server
