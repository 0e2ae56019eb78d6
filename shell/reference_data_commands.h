#pragma once

#include "views/common/command_table.h"

class CMainFrame;
class CMethodCommands;

// The Edit menu's reference data commands: the Enumeration Management and Component
// Management dialogs, over the server's enumeration and component services.
class CReferenceDataCommands {
public:
    CReferenceDataCommands(CMainFrame& frame, CMethodCommands& methods)
        : frame_(frame), methods_(methods) {}

    void AddTo(CommandTable& table);

    void OnEnumerationManagement();
    void OnComponentManagement();

private:
    CMainFrame& frame_;
    CMethodCommands& methods_;
};
