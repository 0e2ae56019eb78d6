#pragma once

#include "server/workspace.h"

#include <memory>
#include <pugixml.hpp>
#include <string>

namespace workspace_server {

class EmbeddedWorkspace;
class WorkspaceStore;

// A change request of the data service: a "Change" element holding, in order, any of
//   <NewFolder Parent="0" Name="Pumps" Class="Folder"/>  (Class may be left out)
//   <RenameFolder OID="12" Name="Feed Pumps"/>
//   <FileObjects Folder="12"><Object OID="42"/>...</FileObjects>
// Each runs through the folder services, with their rules and history; all of them run
// in one transaction, so a refused one leaves nothing changed. The reply is the "Event"
// document the folder tree reads: one "Folder" element per change, naming the folder
// created, renamed or given the objects (never the objects).
class ChangeRequest {
public:
    explicit ChangeRequest(std::shared_ptr<EmbeddedWorkspace> workspace)
        : workspace_(std::move(workspace)) {}

    // Throws the failure of the first change refused, with its message.
    std::string Run(const pugi::xml_node& change);

private:
    void NewFolder(const pugi::xml_node& element, pugi::xml_node event);
    void RenameFolder(const pugi::xml_node& element, pugi::xml_node event);
    void FileObjects(const pugi::xml_node& element, pugi::xml_node event);
    // The folder as the folder tree knows it: the root is 0.
    void AddFolder(pugi::xml_node event, std::int32_t requested);

    WorkspaceStore& Store();

    std::shared_ptr<EmbeddedWorkspace> workspace_;
};

} // namespace workspace_server
