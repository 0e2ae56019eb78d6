/*
 * Each constant is the key a handler and its state function are stored under in the command table,
 * so a value shared by two names would make them reach the same entry. The view identifiers come
 * in through the using-directive, so no name here may repeat one of theirs.
 */
#pragma once

#include "views/common/view_command_ids.h"

// Command identifiers of the main frame's menus, as the command table numbers them. The
// views' identifiers (new folder, release, the plant breakdown items) are the same numbers.
namespace command_ids {

using namespace view_command_ids;

inline constexpr int kOpenWorkspace = 32830;
inline constexpr int kCloseWorkspace = 32831;
inline constexpr int kRefreshWorkspace = 32832;
inline constexpr int kOpenFolderView = 32851;
inline constexpr int kOpenFilterView = 32852;
// The five case identifiers are the ones CCaseCommands::AddTo registers.
inline constexpr int kCaseGlobal = 116;
inline constexpr int kCaseDelete = 121;
inline constexpr int kCaseRename = 118;
inline constexpr int kCaseSetGlobalDefault = 32870;
inline constexpr int kCaseSettings = 32872;
inline constexpr int kGlobalMethod = 133;
inline constexpr int kRule = 134;
inline constexpr int kProjectManagement = 156;
inline constexpr int kHvddManagement = 32991;
inline constexpr int kComponentManagement = 32886;
inline constexpr int kEnumerationManagement = 32915;
inline constexpr int kFolderSettings = 112;
inline constexpr int kPipeViewSettings = 32924;
// These two and kStatusBar are registered as show/hide toggles for the frame's two panes and its
// status bar.
inline constexpr int kFolderTreeView = 32856;
inline constexpr int kFilterTreeView = 32857;
inline constexpr int kFixedColumnScrolling = 32875;
inline constexpr int kQueryEditor = 113;
inline constexpr int kToolsCustomize = 135;
inline constexpr int kPreferences = 33015;
inline constexpr int kToolbarCustomize = 32770;
inline constexpr int kDimensionSet = 33013;
inline constexpr int kDimensionUnits = 33014;
inline constexpr int kPublish = 157;
inline constexpr int kFindDocumentsToPublish = 158;
inline constexpr int kRetrieve = 159;
inline constexpr int kBrowser = 160;
inline constexpr int kTodoList = 170;
inline constexpr int kViewUnreleasedData = 33003;
inline constexpr int kViewUnretrievedData = 33004;
// kDocumentation and kTraining are passed on to OpenWebHelp as they are, so that function also
// relies on these values.
inline constexpr int kDocumentation = 165;
inline constexpr int kTraining = 164;
// kExplorerHelp, kProductHelp and kContactingSupport are handed to CHelpCommands::OnCommand, which
// picks what to show by the value.
inline constexpr int kProductHelp = 171;
inline constexpr int kContactingSupport = 166;
inline constexpr int kExplorerHelp = 57666;
inline constexpr int kAbout = 57664;
inline constexpr int kWindows = 33100;
inline constexpr int kExit = 57665;
inline constexpr int kStatusBar = 59393;
inline constexpr int kFirstTool = 35000;

} // namespace command_ids
