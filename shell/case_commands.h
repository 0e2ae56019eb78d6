#pragma once

#include "views/common/command_table.h"

#include <optional>
#include <string>

class CMainFrame;
class CWorkspaceSession;

// The Case menu of the main window: create a global case, delete one, rename one, make one
// the global default. Each runs in its own error scope and tells every view when the cases
// changed.
class CCaseCommands {
public:
    explicit CCaseCommands(CMainFrame& frame) : frame_(frame) {}

    void AddTo(CommandTable& table);

    void OnCaseGlobal();
    void OnCaseDelete();
    void OnCaseRename();
    void OnCaseSetGlobalDefault();
    // "&Case Settings...": which cases the attributes views show, in which order.
    void OnCaseSettings();

private:
    // The case the user picks in the server's case picker; nothing when cancelled or failed
    // (shown).
    std::optional<std::string> PickCase();
    CWorkspaceSession& Session();
    void CasesChanged();

    CMainFrame& frame_;
};
