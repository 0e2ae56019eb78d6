#pragma once

#include "dialogs/document_dialogs.h"
#include "document/document_host.h"
#include "document/vx_explorer_doc.h"
#include "server/workspace_session.h"
#include "shell/context_menus.h"
#include "shell/tool_store.h"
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
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class CExplorerView;
class CFolderChildFrame;
class CVXFilterBar;
class CVXFolderBar;

// The main window: the one workspace session, the MDI area with the view windows, the
// folder and filter panes, the status bar with its six panes, and the workspace-wide
// commands of the menus. A command goes to the pane that has the focus, then to the active
// view, then to the frame's own table; a command nobody handles is disabled.
class CMainFrame : public QMainWindow,
                   public ISessionWindow,
                   public IDocumentHost,
                   public IExplorerFrame,
                   public CWorkspaceSession {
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
    // Every menu entry's command id, in menu order.
    std::vector<int> MenuCommands() const;
    // The top-level menu with this text, or null.
    QMenu* TopLevelMenu(const QString& text) const;

    std::vector<CExplorerView*> Views() const;
    CExplorerView* ActiveView() const;
    CContextMenuManager& ContextMenus() { return contextMenus_; }

    QLabel* StatusPane(int index) const { return statusPanes_.at(static_cast<std::size_t>(index)); }
    // Refreshes the status panes and the enabled state of toolbar actions, as the
    // framework's idle update does.
    void UpdateIdleState();

    bool fixedColumnScrolling = true;
    // Whether the workspace lets the user change its dimension units (from the filter list).
    bool canChangeUnits = false;

    CVXFolderBar& FolderBar() const { return *folderBar_; }
    CVXFilterBar& FilterBar() const { return *filterBar_; }

    // Drops the engineering framework component; a workspace that opens with a framework
    // gets the "&VuzirAvavo" menu back.
    void ReleaseFramework() override;

    // ISessionWindow
    std::int32_t OwnerWindow() override { return 1; }
    void UpdateTrees(std::int32_t hint, const pugi::xml_document* subFolders) override;
    void UpdateAllViews(std::int32_t hint, const std::string& text) override;
    void RefreshAllViews() override;
    void DeliverServerEvent(const pugi::xml_document& event) override;
    void SetStatusText(const std::string& text) override;
    void RemoveMenu(const std::string& text) override;
    void PostCommand(std::int32_t commandId, std::int32_t delayMilliseconds) override;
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
    void UpdateViewsOfKind(ViewKind kind, std::int32_t hint, const UpdateHint& update) override;
    bool FixedColumnScrolling() const override { return fixedColumnScrolling; }
    void SetCanChangeUnits(bool canChange) override { canChangeUnits = canChange; }
    QMenu* ContextMenu(const QString& name) override;
    void PreparePopupMenu(QMenu* menu) override { OnShowPopupMenu(menu); }
    void RunFrameCommand(int id) override { RunOwnCommand(id); }

    // IDocumentHost
    CWorkspaceSession& Session() override { return *this; }
    IDocumentDialogs& Dialogs() override { return dialogs_; }
    std::int32_t MainWindow() override { return 1; }
    void NotifyObjectChanged(std::int32_t oid) override;
    void NotifyNewObject(std::int32_t oid, const std::string& notice) override;
    void ShowFolder(std::int32_t folderOid) override;
    void ShowFilter(const std::string& filterName) override;
    bool FrameworkAsksRevise() override { return false; }

    // Runs before a popup menu is shown: hides the release commands when "ShowIWMenu" is 0
    // (writing 1 when it is missing) and appends the tools to the Tools menu.
    void OnShowPopupMenu(QMenu* menu);
    // The toolbar popup: "Standard Toolbar", "&Filter Bar", "&Status Bar", "&Customize...".
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildCommands();
    void BuildMenus();
    void BuildPanes();
    void BuildStatusBar();
    void BuildShortcuts();
    // Shows the keys of the entries that have one.
    static void ShowShortcutsIn(QMenu* menu);
    QAction* AddCommand(QMenu* menu, int id, const QString& text, bool checkable = false);
    void UpdateMenu(QMenu* menu, const CExplorerView* owner = nullptr);
    // Enables and checks a command's entry as its update handler says; the entry of a
    // view's menu asks its view first.
    void ApplyCommandState(QAction* action, const CExplorerView* owner = nullptr) const;
    CommandState WhenOpen() const { return {HasOpenWorkspace(), false}; }
    void SendToAllViews(std::int32_t hint, const UpdateHint& update);
    void UpdateFilterTree(std::int32_t hint, const UpdateHint& update);
    void SendToAllViews(std::int32_t hint, const std::string& text);
    CFolderChildFrame* FindFrame(ViewKind kind, std::int32_t oid) const;
    CExplorerView* CreateView(ViewKind kind, std::int32_t oid, CZOVezazuzeDoc& document);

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
    // The folder or filter view the panes show things in: the last one active, or any.
    CFolderChildFrame* ServedFrame(ViewKind kind) const;
    void ConnectViewMenu(QMenu* menu, CExplorerView* owner);

    // The case the user picks in the server's case picker; nothing when cancelled.
    std::optional<std::string> PickCase();
    void OnCaseGlobal();
    void OnCaseDelete();
    void OnCaseRename();
    void OnCaseSetGlobalDefault();
    void RunMethodOrRule(bool rule);
    bool GenSvcsSelectObjects(bool multiple, std::vector<std::string>& oids,
                              std::vector<std::string>& names);

    void LoadTools();
    void SaveTools();
    void AppendToolEntries(QMenu* menu);
    void RebuildNewFolderMenu(QMenu* menu);
    void FillStandardToolbar(const std::vector<int>& commands);
    QAction* MenuAction(int id) const;
    void OnToolbarCustomize();

    CDocumentDialogs dialogs_;
    CContextMenuManager contextMenus_;
    ToolLists toolLists_;
    CZOVezazuzeDoc document_; // the frame's own document, for the root folders
    CommandTable commands_;
    QMdiArea* mdiArea_ = nullptr;
    CVXFolderBar* folderBar_ = nullptr;
    CVXFilterBar* filterBar_ = nullptr;
    QMenu* frameworkMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QToolBar* standardToolbar_ = nullptr;
    std::vector<QMenu*> menus_;
    std::vector<QLabel*> statusPanes_;
    std::vector<std::pair<QWidget*, const CommandTable*>> paneCommands_;
    // The active view's menus now in the menu bar; they go with their view.
    QList<QPointer<QMenu>> viewMenus_;
    QPointer<CFolderChildFrame> activeFrame_;
    QPointer<CFolderChildFrame> servedFolderView_;
    QPointer<CFolderChildFrame> servedFilterView_;
};
