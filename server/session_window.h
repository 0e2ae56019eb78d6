#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <string>

namespace pugi {
class xml_document;
}

// What the workspace session needs from the window that owns it: the views and trees it
// updates, its status line and menu, and the root folders read through a document. The
// main frame implements it; tests implement it to record what the session does.
class ISessionWindow {
public:
    virtual ~ISessionWindow() = default;

    // The handle dialogs and error displays are owned by.
    virtual std::int32_t OwnerWindow() = 0;
    // The folder tree and the filter tree receive `hint` with a parsed sub-folder reply,
    // or with none (they empty themselves).
    virtual void UpdateTrees(std::int32_t hint, const pugi::xml_document* subFolders) = 0;
    // Every view of the four kinds and the filter tree receive `hint` with `text`.
    virtual void UpdateAllViews(std::int32_t hint, const std::string& text) = 0;
    // Update hint 9 ("Refresh") to every view and both trees.
    virtual void RefreshAllViews() = 0;
    // A data service call answered with an "Event" document: the folder tree receives
    // hint 2 and every folder view hint 9, both with the parsed response.
    virtual void DeliverServerEvent(const pugi::xml_document& event) = 0;
    // Pane 0 of the status bar, redrawn at once.
    virtual void SetStatusText(const std::string& text) = 0;
    // Removes the top-level menu entry with this text, if there is one.
    virtual void RemoveMenu(const std::string& text) = 0;
    // The workspace that opened has an engineering framework: its menu comes into the bar.
    virtual void ShowFrameworkMenu() = 0;
    // Posts a command to the main window after a delay, once the window is up.
    virtual void PostCommand(std::int32_t commandId, std::int32_t delayMilliseconds) = 0;
    // The workspace object is about to close: whatever still runs on it must stop first.
    virtual void OnWorkspaceClosing() {}
    // A workspace opened completely; the session's workspace object is the open one.
    virtual void OnWorkspaceOpened() {}
    // The sub-folders of a folder, through a document's GetSubFolders.
    virtual HRESULT ReadSubFolders(std::int32_t parentOid, std::int32_t levels,
                                   std::string& reply) = 0;
};
