// Plant breakdown containers made from a folder's template.
#include "document/doc_support.h"
#include "document/vx_explorer_doc.h"
#include "platform/numbers.h"
#include "platform/xml.h"
#include "server/workspace_session.h"

#include <pugixml.hpp>

using document_support::Require;

namespace {

struct TemplateItem {
    std::string name;
    std::string displayName;
    std::string configTemplateName;
    std::int32_t oid = 0;
};

// The i-th node of each list describes the i-th template item.
std::vector<TemplateItem> ReadTemplateItems(const pugi::xml_document& info) {
    pugi::xpath_node_set names = info.select_nodes("//Name");
    pugi::xpath_node_set displayNames = info.select_nodes("//DisplayName");
    pugi::xpath_node_set configNames = info.select_nodes("//ConfigTemplateName");
    pugi::xpath_node_set oids = info.select_nodes("//OID");
    std::vector<TemplateItem> items;
    for (std::size_t index = 0; index < names.size(); ++index) {
        TemplateItem item;
        item.name = names[index].node().text().get();
        if (index < displayNames.size()) {
            item.displayName = displayNames[index].node().text().get();
        }
        if (index < configNames.size()) {
            item.configTemplateName = configNames[index].node().text().get();
        }
        if (index < oids.size()) {
            item.oid = static_cast<std::int32_t>(
                platform::ParseLeadingLong(oids[index].node().text().get()));
        }
        items.push_back(std::move(item));
    }
    return items;
}

// The notice the folder tree takes a new container or folder by.
std::string NewObjectNotice(const std::string& className, const std::string& label) {
    pugi::xml_document notice;
    pugi::xml_node info = notice.append_child("info");
    info.append_attribute("class") = className.c_str();
    info.append_attribute("label") = label.c_str();
    return platform::XmlToString(notice);
}

} // namespace

HRESULT CZOVezazuzeDoc::CreatePbsContainer(std::int32_t folderOid, std::optional<int> itemIndex) {
    return RunChange(
        "CZOVezazuzeDoc::CreatePbsContainer", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            WorkspacePtr workspace = Workspace(scope);
            pugi::xml_document info;
            if (platform::XmlLoadResult loaded =
                    platform::LoadXml(Session().GetFolderInfoForPbs(folderOid), info);
                !loaded) {
                scope.Raise(VX_HERE, E_FAIL, "The plant breakdown template could not be read: %s",
                            loaded.error.c_str());
            }
            std::vector<TemplateItem> items = ReadTemplateItems(info);
            if (itemIndex) {
                if (*itemIndex < 0 || static_cast<std::size_t>(*itemIndex) >= items.size()) {
                    scope.Raise(VX_HERE, E_INVALIDARG, "The folder's template has no item %d",
                                *itemIndex + 1);
                }
                items = {items[static_cast<std::size_t>(*itemIndex)]};
            }
            IVXFolderServices& services = Require(scope, Session().folderServices);
            for (const TemplateItem& item : items) {
                std::int32_t newOid = 0;
                std::string className;
                platform::ThrowIfFailed(services.CreatePbsContainer(
                    workspace, folderOid, item.oid, item.displayName, newOid, className));
                const std::string label = item.displayName.empty() ? item.name : item.displayName;
                host_.NotifyNewObject(newOid,
                                      NewObjectNotice(Session().IsDerived(className, "FolderBase")
                                                          ? className
                                                          : "PbsV2Container",
                                                      label));
            }
        });
}

// A plant breakdown container holds what its part of the plant has (equipment, files,
// documents); the templates hold only template items, which come from the template
// configuration, never from the add commands.
bool CZOVezazuzeDoc::CanAddToFolderOfClass(const std::string& className) {
    for (const char* templateClass :
         {"PbsV2TemplateContainer", "PbsV2TemplateConfig", "PbsV2TemplateItem"}) {
        if (className == templateClass) {
            return false;
        }
    }
    try {
        return Session().IsDerived(className, "PbsV2Container");
    } catch (const platform::ComError&) {
        platform::GetErrorInfo(); // no answer: the commands stay off
        return false;
    }
}

// Folders and plant breakdown containers are broken down further when their template
// information names at least one template item; the templates themselves never are.
bool CZOVezazuzeDoc::PlantBreakdownApplies(const std::string& className, std::int32_t folderOid) {
    if (className != "Folder" && className != "PbsV2Container") {
        return false;
    }
    try {
        pugi::xml_document info;
        if (!platform::LoadXml(Session().GetFolderInfoForPbs(folderOid), info)) {
            return false;
        }
        for (pugi::xpath_node node : info.select_nodes("//OID")) {
            auto oid =
                static_cast<std::int32_t>(platform::ParseLeadingLong(node.node().text().get()));
            if (GetClassNameFromOid(oid) == "PbsV2TemplateItem") {
                return true;
            }
        }
    } catch (const platform::ComError&) {
        platform::GetErrorInfo(); // no answer: the commands stay off
    }
    return false;
}
