#pragma once

#include "platform/variant.h"
#include "views/common/command_table.h"

#include <string>
#include <vector>

class CMainFrame;

// The Run menu's global method and rule: the object is chosen in the server's selection
// services, the method or rule in its knowledge base runner; every view is refreshed after.
class CMethodCommands {
public:
    explicit CMethodCommands(CMainFrame& frame) : frame_(frame) {}

    void AddTo(CommandTable& table);

    void RunMethodOrRule(bool rule);
    // The objects the user chooses; false when none was chosen (or the choice failed,
    // which is shown).
    bool GenSvcsSelectObjects(bool multiple, std::vector<std::string>& oids,
                              std::vector<std::string>& names);

    // Runs the workspace method on the workspace itself (OID 0), then refreshes every view.
    // Failures are thrown into the caller's error scope.
    void RunWorkspaceMethod(const std::string& method);

private:
    void RefreshViews();
    // A method that answers a text has a report for the user, shown for reading and copying.
    static void ShowReport(const platform::Variant& result);

    CMainFrame& frame_;
};
