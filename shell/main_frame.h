#pragma once

#include "dialogs/document_dialogs.h"
#include "document/document_host.h"
#include "document/vx_explorer_doc.h"
#include "server/workspace_session.h"
#include "shell/context_menus.h"
#include "shell/main_menus.h"
#include "shell/query_editor_list.h"
#include "shell/tool_store.h"
#include "shell/view_windows.h"
#include "views/common/command_table.h"
#include "views/common/explorer_frame.h"
#include "views/common/update_hint.h"
#include "views/common/view_kinds.h"

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class CExplorerView;
class CFolderChildFrame;
class CFrameCommands;
class CVXFilterBar;
class CVXFolderBar;

// The main window: the MDI area with the view windows, the folder and filter panes, the
// status bar with its six panes, the menus and the toolbar. It keeps the one workspace
// session and is the window the session, the documents and the views talk to. A command
// goes to the pane that has the focus, then to the active view, then to the frame's own
// commands; a command nobody handles is disabled.
class CMainFrame : public QMainWindow,
                   public ISessionWindow,
                   public IDocumentHost,
                   public IExplorerFrame {
    Q_OBJECT

public:
    CMainFrame();
    ~CMainFrame() override;

    // How often the frame asks the workspace whether another client changed it.
    static constexpr int kOutsideChangesPollMs = 2000;

    // Shows the window at its last size and place, or maximised the first time.
    void ShowAtStartup();

    // Runs a command by its id, as a menu entry or a posted command does; false when no
    // handler takes it.
    bool RunCommand(int id);
    // The state the update handlers give a command (disabled when nobody handles it).
    CommandState CommandStatus(int id) const;
    // The top-level menu with this text, or null.
    QMenu* TopLevelMenu(const QString& text) const;

    std::vector<CExplorerView*> Views() const { return windows_->Views(); }
    CExplorerView* ActiveView() const { return windows_->ActiveView(); }
    CContextMenuManager& ContextMenus() { return contextMenus_; }
    QMdiArea& MdiArea() const { return *mdiArea_; }
    ToolLists& Tools() { return toolLists_; }
    // The frame's own document, for the root folders and the workspace-wide questions.
    CZOVezazuzeDoc& Document() { return document_; }

    QLabel* StatusPane(int index) const { return statusPanes_.at(static_cast<std::size_t>(index)); }
    // Refreshes the status panes and the enabled state of toolbar actions, as the
    // framework's idle update does.
    void UpdateIdleState();

    bool fixedColumnScrolling = true;
    // Whether the workspace lets the user change its dimension units (from the filter list).
    bool canChangeUnits = false;

    CVXFolderBar& FolderBar() const { return *folderBar_; }
    // The query editors opened by "&Query Editor..." and still open.
    CQueryEditorList& QueryEditors() { return queryEditors_; }
    CVXFilterBar& FilterBar() const { return *filterBar_; }

    // Runs before a popup menu is shown: hides the release commands when "ShowIWMenu" is 0
    // (writing 1 when it is missing), appends the tools to the Tools menu, rebuilds the
    // new-folder menu and shows the keys of the entries that have one.
    void OnShowPopupMenu(QMenu* menu);
    // The toolbar popup: "Standard Toolbar", "&Filter Bar", "&Status Bar", "&Customize...".
    QMenu* createPopupMenu() override;
    void OnToolbarCustomize();
    void UpdateViewsOfKind(ViewKind kind, std::int32_t hint, const UpdateHint& update) override;

    // ISessionWindow
    std::int32_t OwnerWindow() override { return 1; }
    void UpdateTrees(std::int32_t hint, const pugi::xml_document* subFolders) override;
    void UpdateAllViews(std::int32_t hint, const std::string& text) override;
    void RefreshAllViews() override;
    void DeliverServerEvent(const pugi::xml_document& event) override;
    void SetStatusText(const std::string& text) override;
    void RemoveMenu(const std::string& text) override;
    void ShowFrameworkMenu() override;
    void PostCommand(std::int32_t commandId, std::int32_t delayMilliseconds) override;
    void OnWorkspaceClosing() override;
    void OnWorkspaceOpened() override;
    HRESULT ReadSubFolders(std::int32_t parentOid, std::int32_t levels,
                           std::string& reply) override;

    // IExplorerFrame
    void OpenView(ViewKind kind, std::int32_t oid) override;
    void CloseAttributesView(std::int32_t oid) override;
    std::optional<TreeFolder> SelectedTreeFolder() override;
    void SelectTreeFolder(std::int32_t oid) override;
    void UpdateFolderTree(std::int32_t hint, const UpdateHint& update) override;
    void PasteIntoTreeFolder() override;
    bool PassDeleteToTreeLabelEdit() override;
    void UpdateViews(std::int32_t hint, const UpdateHint& update) override;
    bool FixedColumnScrolling() const override { return fixedColumnScrolling; }
    void SetCanChangeUnits(bool canChange) override { canChangeUnits = canChange; }
    QMenu* ContextMenu(const QString& name) override;
    void PreparePopupMenu(QMenu* menu) override { OnShowPopupMenu(menu); }
    void RunFrameCommand(int id) override { RunOwnCommand(id); }

    // IDocumentHost
    CWorkspaceSession& Session() override { return session_; }
    IDocumentDialogs& Dialogs() override { return dialogs_; }
    std::int32_t MainWindow() override { return 1; }
    void NotifyObjectChanged(std::int32_t oid) override;
    void NotifyNewObject(std::int32_t oid, const std::string& notice) override;
    void ShowFolder(std::int32_t folderOid) override;
    void ShowFilter(const std::string& filterName) override;
    bool FrameworkAsksRevise() override;
    std::shared_ptr<IVXEngineeringFramework> Framework() override;

    const CWorkspaceSession& Session() const { return session_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildPanes();
    void BuildStatusBar();
    void BuildShortcuts();
    void PassKeyToFocus(QAction& shortcut, QKeyCombination key);
    void StartTimers();
    // An entry of the command that runs through the frame's routing, with the catalog's
    // text or one made from data (a tool's name).
    QAction* AddCommand(QMenu* menu, int id, const QString& text = {});
    QMenu* AddMenu(QMenu* parent, const char* text, const std::vector<MenuEntry>& entries);
    void UpdateMenu(QMenu* menu, const CExplorerView* owner = nullptr);
    // Enables and checks a command's entry as its update handler says; the entry of a
    // view's menu asks its view first.
    void ApplyCommandState(QAction* action, const CExplorerView* owner = nullptr) const;
    void SendToAllViews(std::int32_t hint, const UpdateHint& update);
    void SendToAllViews(std::int32_t hint, const std::string& text);
    void UpdateFilterTree(std::int32_t hint, const UpdateHint& update);

    // Command routing: the table of the pane with the focus, of the active view, or the
    // frame's own, whichever handles the command first.
    const CommandTable* RouteCommand(int id) const;
    bool RunOwnCommand(int id);
    CommandState OwnCommandStatus(int id) const;
    void RegisterPaneCommands(QWidget* pane, const CommandTable* table);
    // Shows the active view's menus in the menu bar in place of the previous view's.
    void InstallViewMenus(CExplorerView* view);
    // The window whose view takes commands and shows its menus.
    void ActivateFrame(CFolderChildFrame* frame);
    void ConnectViewMenu(QMenu* menu, CExplorerView* owner);

    void LoadTools();
    void SaveTools();
    void AppendToolEntries(QMenu* menu);
    void RebuildNewFolderMenu(QMenu* menu);
    void FillStandardToolbar(const std::vector<int>& commands);
    QAction* MenuAction(int id) const;
    // Shows the keys of the entries that have one.
    static void ShowShortcutsIn(QMenu* menu);

    CWorkspaceSession session_;
    // After the session: the editors go first, cancelling what they still run on it.
    CQueryEditorList queryEditors_;
    CDocumentDialogs dialogs_;
    CContextMenuManager contextMenus_;
    ToolLists toolLists_;
    CZOVezazuzeDoc document_; // the frame's own document, for the root folders
    QMdiArea* mdiArea_ = nullptr;
    std::unique_ptr<CViewWindows> windows_;
    CVXFolderBar* folderBar_ = nullptr;
    CVXFilterBar* filterBar_ = nullptr;
    std::unique_ptr<CFrameCommands> commands_;
    QMenu* frameworkMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QToolBar* standardToolbar_ = nullptr;
    std::vector<QMenu*> menus_;
    std::vector<QLabel*> statusPanes_;
    std::vector<std::pair<QWidget*, const CommandTable*>> paneCommands_;
    // The active view's menus now in the menu bar; they go with their view.
    QList<QPointer<QMenu>> viewMenus_;
};
