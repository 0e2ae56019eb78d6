/*
 * Parses XMpLant XML text into a PlantModel. Read loads the text and rejects malformed XML, or any
 * root other than PlantModel, with E_INVALIDARG. It then runs a reader bound to a fresh model down
 * the tree: ReadRoot dispatches top-level elements to ReadItem and ReadSystem, which in turn call
 * ReadNozzle, ReadSegment and ReadAttributes. Each walker skips non-element children and passes
 * over the geometry names silently. It records any other unrecognized element as a warning in the
 * model rather than failing.
 */
#include "workspace_server/packages/xmplant_reader.h"

#include "platform/xml.h"
#include "workspace_server/services/core/service_operation.h"

#include <array>

namespace workspace_server {

namespace {

// Drawing geometry and presentation: nothing of it belongs in the workspace.
constexpr std::array kGeometry = {"Position",     "Extent",          "Presentation", "Location",
                                  "Axis",         "Reference",       "CenterLine",   "Label",
                                  "PersistentID", "ConnectionPoints"};

// An exact, case-sensitive comparison against the element's base name.
bool IsGeometry(std::string_view name) {
    for (const char* geometry : kGeometry) {
        if (name == geometry) {
            return true;
        }
    }
    return false;
}

// An attribute the node lacks gives an empty string, so missing IDs, tags and units simply come
// out empty.
std::string Attribute(pugi::xml_node node, const char* name) {
    return node.attribute(name).value();
}

// Uses the tag if present, else the ID: an Equipment with no tag and ID "E1" reads Equipment "E1".
std::string Described(const std::string& kind, const std::string& tag, const std::string& id) {
    return kind + " \"" + (tag.empty() ? id : tag) + "\"";
}

} // namespace

PlantModel XMpLantReader::Read(std::string_view text, const std::string& fileName) {
    pugi::xml_document document;
    platform::XmlLoadResult loaded = platform::LoadXml(text, document);
    // A parse error stops the whole import, and the message carries the parser's error text.
    if (!loaded) {
        ThrowServiceError(E_INVALIDARG,
                          "The file \"" + fileName +
                              "\" is not an XMpLant file: it is not well-formed XML (" +
                              loaded.error + "). Nothing was imported.");
    }
    pugi::xml_node root = document.document_element();
    // Only the root element's base name is checked; when it differs, nothing is read.
    if (platform::BaseName(root) != "PlantModel") {
        ThrowServiceError(E_INVALIDARG, "The file \"" + fileName +
                                            "\" is not an XMpLant file: its root element is \"" +
                                            std::string(platform::BaseName(root)) +
                                            "\", not \"PlantModel\". Nothing was imported.");
    }
    PlantModel model;
    // A temporary reader fills the local model through model_, and the model is then returned.
    XMpLantReader(model).ReadRoot(root);
    return model;
}

void XMpLantReader::ReadRoot(pugi::xml_node root) {
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        std::string_view name = platform::BaseName(node);
        // PlantInformation contributes only OriginatingSystem; a second one overwrites the first.
        if (name == "PlantInformation") {
            model_.originatingSystem = Attribute(node, "OriginatingSystem");
        } else if (name == "Equipment") {
            // Equipment may carry nozzles. Instruments are read without them, so a Nozzle under an
            // instrument is reported as unknown.
            model_.equipment.push_back(ReadItem(node, true));
        } else if (name == "ProcessInstrument") {
            model_.instruments.push_back(ReadItem(node, false));
        } else if (name == "PipingNetworkSystem") {
            model_.systems.push_back(ReadSystem(node));
        } else if (!IsGeometry(name)) {
            Unknown(node, "the plant model");
        }
    }
}

PlantItem XMpLantReader::ReadItem(pugi::xml_node node, bool withNozzles) {
    PlantItem item;
    item.id = Attribute(node, "ID");
    item.tagName = Attribute(node, "TagName");
    item.componentClass = Attribute(node, "ComponentClass");
    // The owner description uses the element's own name, such as Equipment, ProcessInstrument or
    // PipingComponent, in warnings.
    std::string owner = Described(std::string(platform::BaseName(node)), item.tagName, item.id);
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::string_view name = platform::BaseName(child);
        // Items append the attributes of each GenericAttributes block, so several blocks merge.
        if (name == "GenericAttributes") {
            for (PlantAttribute& attribute : ReadAttributes(child, owner)) {
                item.attributes.push_back(std::move(attribute));
            }
        } else if (withNozzles && name == "Nozzle") {
            item.nozzles.push_back(ReadNozzle(child));
        } else if (!IsGeometry(name)) {
            Unknown(child, owner);
        }
    }
    return item;
}

PlantNozzle XMpLantReader::ReadNozzle(pugi::xml_node node) {
    PlantNozzle nozzle;
    nozzle.id = Attribute(node, "ID");
    nozzle.tagName = Attribute(node, "TagName");
    std::string owner = Described("Nozzle", nozzle.tagName, nozzle.id);
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::string_view name = platform::BaseName(child);
        if (name == "GenericAttributes") {
            // Assigned, not appended: a later GenericAttributes block replaces the attributes of
            // an earlier one here.
            nozzle.attributes = ReadAttributes(child, owner);
        } else if (!IsGeometry(name)) {
            Unknown(child, owner);
        }
    }
    return nozzle;
}

PlantSystem XMpLantReader::ReadSystem(pugi::xml_node node) {
    PlantSystem system;
    system.id = Attribute(node, "ID");
    system.tagName = Attribute(node, "TagName");
    std::string owner = Described("PipingNetworkSystem", system.tagName, system.id);
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::string_view name = platform::BaseName(child);
        if (name == "GenericAttributes") {
            system.attributes = ReadAttributes(child, owner);
        } else if (name == "PipingNetworkSegment") {
            // Segments keep document order.
            system.segments.push_back(ReadSegment(child));
        } else if (!IsGeometry(name)) {
            Unknown(child, owner);
        }
    }
    return system;
}

PlantSegment XMpLantReader::ReadSegment(pugi::xml_node node) {
    PlantSegment segment;
    segment.id = Attribute(node, "ID");
    segment.tagName = Attribute(node, "TagName");
    std::string owner = Described("PipingNetworkSegment", segment.tagName, segment.id);
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::string_view name = platform::BaseName(child);
        if (name == "GenericAttributes") {
            segment.attributes = ReadAttributes(child, owner);
        } else if (name == "PipingComponent") {
            // Components keep document order, which the model treats as flow order; no nozzles are
            // read for them.
            segment.components.push_back(ReadItem(child, false));
        } else if (name == "Connection") {
            // Either end is empty when the Connection lacks that attribute; the importer skips
            // empty ends.
            segment.connections.push_back({Attribute(child, "FromID"), Attribute(child, "ToID")});
        } else if (!IsGeometry(name)) {
            Unknown(child, owner);
        }
    }
    return segment;
}

std::vector<PlantAttribute> XMpLantReader::ReadAttributes(pugi::xml_node node,
                                                          const std::string& owner) {
    std::vector<PlantAttribute> attributes;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // Inside a GenericAttributes block only GenericAttribute elements are read; others are
        // warned about and skipped.
        if (platform::BaseName(child) != "GenericAttribute") {
            Unknown(child, owner);
            continue;
        }
        PlantAttribute attribute{Attribute(child, "Name"), Attribute(child, "Value"),
                                 Attribute(child, "Units")};
        // A nameless attribute cannot be matched to anything and is dropped with a warning; an
        // empty value or empty units are kept.
        if (attribute.name.empty()) {
            model_.warnings.push_back("A generic attribute without a name on " + owner +
                                      " was ignored.");
            continue;
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

// Records the element's base name and the description of where it was found; reading then
// continues.
void XMpLantReader::Unknown(pugi::xml_node node, const std::string& where) {
    model_.warnings.push_back("The element \"" + std::string(platform::BaseName(node)) + "\" in " +
                              where + " is not read; it was ignored.");
}

} // namespace workspace_server
