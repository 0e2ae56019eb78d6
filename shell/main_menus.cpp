/*
 * Holds the fixed data for the main window's menus: a catalog that gives each frame command its
 * id, menu text, toggle flag and optional key, and a layout of the top-level menus that names
 * those commands by id. The frame builds its menu bar from the layout and takes each entry's text
 * from the catalog. Both tables are built once and live for the rest of the run.
 */
#include "shell/main_menus.h"

#include "shell/command_ids.h"

namespace ids = command_ids;

// The span points into a function-local static array, so callers may keep it after the call
// returns. Its length is the array's size, which the compiler counts from the initializer.
std::span<const CommandInfo> FrameCommandEntries() {
    // The third field is true only on the four View toggles. Only Refresh Workspace has a key
    // (F5). Texts need not be unique: both Customize entries share "&Customize..." and differ only
    // by id, so look commands up by id.
    static const CommandInfo commands[] = {
        {ids::kOpenWorkspace, "&Open Workspace..."},
        {ids::kCloseWorkspace, "&Close Workspace"},
        {ids::kRefreshWorkspace, "&Refresh Workspace", false, QKeySequence(Qt::Key_F5)},
        {ids::kExit, "E&xit"},
        {ids::kComponentManagement, "Component &Management..."},
        {ids::kEnumerationManagement, "&Enumeration Management"},
        {ids::kOpenFolderView, "Open &Folder View"},
        {ids::kOpenFilterView, "Open F&ilter View"},
        {ids::kFolderTreeView, "&Folder Tree View", true},
        {ids::kFilterTreeView, "F&ilter Tree View", true},
        {ids::kStatusBar, "&Status Bar", true},
        {ids::kFixedColumnScrolling, "Fi&xed Column Scrolling", true},
        {ids::kFolderSettings, "F&older Settings..."},
        {ids::kPipeViewSettings, "Pipe View Settings..."},
        {ids::kCaseGlobal, "&Global..."},
        {ids::kCaseDelete, "&Delete..."},
        {ids::kCaseRename, "&Rename..."},
        {ids::kCaseSetGlobalDefault, "&Set Global Default..."},
        {ids::kCaseSettings, "&Case Settings..."},
        {ids::kGlobalMethod, "&Global Method..."},
        {ids::kRule, "&Rule..."},
        {ids::kQueryEditor, "&Query Editor..."},
        {ids::kToolsCustomize, "&Customize..."},
        {ids::kPreferences, "&Preferences..."},
        {ids::kToolbarCustomize, "&Customize..."},
        {ids::kDimensionSet, "Di&mension Set..."},
        {ids::kDimensionUnits, "Dimension &Units..."},
        {ids::kProjectManagement, "P&roject Management..."},
        {ids::kHvddManagement, "&HVDD Management..."},
        {ids::kPublish, "&Publish..."},
        {ids::kFindDocumentsToPublish, "&Find Documents to Publish..."},
        {ids::kRetrieve, "&Retrieve..."},
        {ids::kBrowser, "&Browser..."},
        {ids::kTodoList, "&Todo List..."},
        {ids::kViewUnreleasedData, "&View Unreleased Data"},
        {ids::kViewUnretrievedData, "View &Unretrieved Data"},
        {ids::kWindows, "&Windows..."},
        {ids::kExplorerHelp, "Explorer &Help..."},
        {ids::kProductHelp, "Corvane &Halvorn Help"},
        {ids::kContactingSupport, "&Contacting Support"},
        {ids::kDocumentation, "&Documentation"},
        {ids::kTraining, "&Training"},
        {ids::kAbout, "&About Corvane Halvorn"},
    };
    return commands;
}

const std::vector<MenuLayout>& MainMenuLayout() {
    // Menu order here is the order in the bar. An empty {} entry carries no command and falls
    // between groups. The Case entry {0, "&Create", {kCaseGlobal}} has id 0, its own text and a
    // child list, which nests a Create submenu holding Global. Tools, Framework and Window take
    // their text from shared constants, so code that finds a menu by its text matches these
    // entries.
    static const std::vector<MenuLayout> menus = {
        {"&File", {{ids::kOpenWorkspace}, {ids::kCloseWorkspace}, {ids::kRefreshWorkspace}, {},
                   {ids::kExit}}},
        {"&Edit", {{ids::kComponentManagement}, {ids::kEnumerationManagement}}},
        {"&View",
         {{ids::kOpenFolderView}, {ids::kOpenFilterView}, {}, {ids::kFolderTreeView},
          {ids::kFilterTreeView}, {ids::kStatusBar}, {ids::kFixedColumnScrolling},
          {ids::kFilterBar}, {}, {ids::kFolderSettings}, {ids::kPipeViewSettings}}},
        {"&Case",
         {{0, "&Create", {ids::kCaseGlobal}}, {ids::kCaseDelete}, {ids::kCaseRename},
          {ids::kCaseSetGlobalDefault}, {ids::kCaseSettings}}},
        {"&Run", {{ids::kGlobalMethod}, {ids::kRule}, {ids::kQueryEditor}}},
        {kToolsMenuText,
         {{ids::kToolsCustomize}, {ids::kPreferences}, {}, {ids::kDimensionSet},
          {ids::kDimensionUnits}, {ids::kProjectManagement}, {ids::kHvddManagement}}},
        {kFrameworkMenuText,
         {{ids::kPublish}, {ids::kFindDocumentsToPublish}, {ids::kRetrieve}, {ids::kBrowser},
          {ids::kTodoList}, {}, {ids::kViewUnreleasedData}, {ids::kViewUnretrievedData}}},
        {kWindowMenuText, {{ids::kWindows}}},
        {"&Help",
         {{ids::kExplorerHelp}, {ids::kProductHelp}, {ids::kContactingSupport},
          {ids::kDocumentation}, {ids::kTraining}, {}, {ids::kAbout}}},
    };
    return menus;
}
