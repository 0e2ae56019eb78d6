#pragma once

#include "views/common/command_table.h"
#include "views/common/explorer_frame.h"

#include <QDockWidget>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CFolderTreeTransfer;
class CVXFolderTree;
class CZOVezazuzeDoc;
class QMenu;

// The docking pane "Folders": the folder tree and the folder commands, which act on the
// selected folder. The frame routes a command here while the tree has the focus, and asks
// the table whether it is enabled. Release and retrieve wait for the engineering framework
// and are not in the table.
class CVXFolderBar : public QDockWidget {
    Q_OBJECT

public:
    CVXFolderBar(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);

    ~CVXFolderBar() override;

    CVXFolderTree& Tree() { return *tree_; }
    // Copy, paste, dragging and dropping on the tree.
    CFolderTreeTransfer& Transfer() { return *transfer_; }
    CommandTable& Commands() { return commands_; }
    // Whether the tree or its label edit box has the keyboard focus.
    bool TreeHasFocus() const;

    // The "Folder" context menu for the selected folder: the enabled commands, the "&New"
    // submenu ("&Folder" and the plant breakdown items the frame adds), prepared by the
    // frame. The frame owns the menu.
    QMenu* BuildContextMenu();

private:
    // The selected folder and its class.
    struct Selection {
        TreeFolder folder;
        std::string className;
    };

    void AddCommands();
    void BuildCommandMenu();
    void OnContextMenu(const QPoint& position);

    void OnNewFolder();
    void OnRename();
    void OnRemove();
    void OnDelete();
    void OnAddSelected(const char* operation, const char* className);
    void OnAddDatasheet();
    void OnAddFile();
    void OnProcessDocuments(const char* operation, long action);
    void OnPlantBreakdown(int itemIndex);
    void OnRelease();
    void OnRetrieve(bool automatic);

    std::optional<Selection> Selected() const;
    // Not the root, and not below "Equipment by Type" or "Information by Status".
    static bool IsOrdinary(const TreeFolder& folder);
    bool IsWorkspaceOpen() const;
    bool CanCopy() const;
    bool CanNewFolder() const;
    bool CanRemove() const;
    bool CanAddObjects(bool documentFolderTakes) const;
    bool CanProcessDocuments(long action) const;
    // The exchange commands need a hub (an integration mode above 1).
    bool HasFramework() const;
    bool CanRelease() const;
    bool CanRetrieve() const;
    bool HasRealFolder() const;

    CZOVezazuzeDoc& document_;
    IExplorerFrame& frame_;
    CVXFolderTree* tree_;
    std::unique_ptr<CFolderTreeTransfer> transfer_;
    CommandTable commands_;
    QMenu* commandMenu_ = nullptr;
    QPointer<QMenu> newMenu_;
};
