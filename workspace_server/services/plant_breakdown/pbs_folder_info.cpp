/*
 * Writes the GetFolderInfoForPbs reply: one TemplateItem element per item, in the order given,
 * each with Name, DisplayName, ConfigTemplateName, OID and Level as text children.
 */
#include "workspace_server/services/plant_breakdown/pbs_folder_info.h"

#include "platform/xml.h"

#include <pugixml.hpp>

namespace workspace_server {

namespace {

void AppendText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

} // namespace

std::string PbsFolderInfoReply(const ObjectRecord& folder, Oid askedOid,
                               const std::vector<PbsTemplateItem>& items) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("PbsFolderInfo");
    // The reply carries the OID the client asked with, not folder.oid, so the client gets back the
    // number it sent.
    root.append_attribute("FolderOID").set_value(askedOid);
    root.append_attribute("FolderClass").set_value(folder.className.c_str());
    for (const PbsTemplateItem& item : items) {
        pugi::xml_node element = root.append_child("TemplateItem");
        AppendText(element, "Name", item.item.name);
        // This is the label a new container made from this item would get: "New <Level>", or "New
        // <item name>" when the level is empty.
        AppendText(element, "DisplayName", item.NewContainerLabel());
        AppendText(element, "ConfigTemplateName", item.configTemplateName);
        AppendText(element, "OID", std::to_string(item.item.oid));
        AppendText(element, "Level", item.level);
    }
    return platform::XmlToString(document);
}

} // namespace workspace_server
