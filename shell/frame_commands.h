#pragma once

#include "shell/case_commands.h"
#include "shell/framework_commands.h"
#include "shell/method_commands.h"
#include "shell/reference_data_commands.h"
#include "views/common/command_table.h"

class CMainFrame;

// The main window's own commands, those that need no selection in a view: the workspace,
// the windows and panes, cases, methods and rules, tools and settings, the engineering
// framework and help. The frame routes a command here when neither the focused pane nor
// the active view takes it.
class CFrameCommands {
public:
    explicit CFrameCommands(CMainFrame& frame);

    const CommandTable& Table() const { return table_; }
    CMethodCommands& Methods() { return methods_; }
    CFrameworkCommands& Framework() { return framework_; }

private:
    void AddWorkspaceCommands();
    void AddWindowCommands();
    void AddSettingsCommands();
    void AddWorkspaceToolCommands();
    void AddQueryEditorCommand();
    void AddDimensionCommands();
    void AddTaskListCommand();
    void AddHelpCommands();
    CommandState WhenOpen() const;

    CMainFrame& frame_;
    CommandTable table_;
    CCaseCommands cases_;
    CMethodCommands methods_;
    CReferenceDataCommands referenceData_;
    CFrameworkCommands framework_;
};
