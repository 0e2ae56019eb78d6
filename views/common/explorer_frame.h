#pragma once

#include "views/common/view_kinds.h"

#include <cstdint>
#include <optional>
#include <string>

class QMenu;
class QString;
struct UpdateHint;

// The folder selected in the folder tree, as the views' update handlers need it.
struct TreeFolder {
    std::int32_t oid = 0;
    std::string name;
    bool isRoot = false;
    // The label of the ancestor just below the root (the folder's own label when it is
    // directly below the root; empty for the root).
    std::string topLevelLabel;
};

// What the views and the panes ask of the main frame. The main frame implements it; view
// tests implement it to record what a view asks.
class IExplorerFrame {
public:
    virtual ~IExplorerFrame() = default;

    virtual void OpenView(ViewKind kind, std::int32_t oid) = 0;
    virtual void CloseAttributesView(std::int32_t oid) = 0;

    // The folder tree: its selected folder, selecting a folder in it, an update sent to it
    // alone, pasting the clipboard into its selected folder, and its label edit.
    virtual std::optional<TreeFolder> SelectedTreeFolder() = 0;
    virtual void SelectTreeFolder(std::int32_t oid) = 0;
    virtual void UpdateFolderTree(std::int32_t hint, const UpdateHint& update) = 0;
    virtual void PasteIntoTreeFolder() = 0;
    // While a label of the folder tree is edited, passes the Delete key to it and answers
    // true.
    virtual bool PassDeleteToTreeLabelEdit() = 0;

    // An update to every view of one kind (hint 4 after the pipe settings) or to all.
    virtual void UpdateViews(std::int32_t hint, const UpdateHint& update) = 0;
    virtual void UpdateViewsOfKind(ViewKind kind, std::int32_t hint, const UpdateHint& update) = 0;

    // Status pane 0.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual bool FixedColumnScrolling() const = 0;
    virtual void SetCanChangeUnits(bool canChange) = 0;

    // The named context menu ("Folder", "Object", "Pipe", "Attributes"), emptied for the
    // caller to fill.
    virtual QMenu* ContextMenu(const QString& name) = 0;
    // What the frame does before any popup menu is shown (the release entries, the
    // new-folder menu).
    virtual void PreparePopupMenu(QMenu* menu) = 0;
    // Runs a frame command (the plant breakdown container commands, 32925 to 32976).
    virtual void RunFrameCommand(int id) = 0;
};
