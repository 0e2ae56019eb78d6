#pragma once

#include "views/common/explorer_frame.h"
#include "views/common/explorer_view.h"
#include "views/common/update_hint.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>
#include <cstdint>
#include <optional>
#include <string>

class CFolderTreeModel;
class CZOVezazuzeDoc;
class LabelEditDelegate;
class QLineEdit;

// Shows the folder tree model: selecting or clicking a folder shows it in the folder view,
// expanding one reads its sub-folders, and the update hints reach the model through it.
// Labels are edited only through the rename and new-folder commands.
class CVXFolderTree : public QTreeView {
    Q_OBJECT

public:
    CVXFolderTree(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);

    CFolderTreeModel& Model() const { return *model_; }

    // What an update does to the tree (1, 2, 3, 7, 9, 11, 12; others are ignored).
    void OnUpdate(std::int32_t hint, const UpdateHint& update);

    // A folder just created on the server: inserted under `parent` with the images of its
    // class, the parent expanded, the new folder selected and its label opened for editing.
    void InsertNewFolder(std::int32_t oid, const std::string& label, const std::string& className,
                         const QModelIndex& parent);

    // The selected folder as the frame and the views see it.
    std::optional<TreeFolder> SelectedFolder() const;

    // Opens the label of `index` for editing by the user, as rename and new folder do.
    void StartRenaming(const QModelIndex& index);
    // Set while a label edit started by a command is in progress.
    bool IsRenaming() const { return renaming_; }
    QLineEdit* LabelEditor() const;
    bool IsEditingLabel() const { return LabelEditor() != nullptr; }
    // While a label is edited, the Delete key goes to its edit box; answers whether it did.
    bool PassDeleteToLabelEdit();

    // The folder view the tree shows folders in; the frame sets it when it opens one, and
    // the tree forgets it when it closes. Without one, showing a folder opens one.
    void SetFolderView(CExplorerView* view) { folderView_ = view; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Fill(const UpdateHint& update);
    void InsertAnnouncedFolder(const UpdateHint& update);
    void ShowSelectedFolder(const QModelIndex& index);
    void SelectAndExpand(std::int32_t oid);
    void OnLabelEdited(const QModelIndex& index, const QString& text);

    CZOVezazuzeDoc& document_;
    IExplorerFrame& frame_;
    CFolderTreeModel* model_;
    LabelEditDelegate* labelDelegate_;
    QPointer<CExplorerView> folderView_;
    bool renaming_ = false;
    // While the tree fills itself, a change of selection shows nothing and an expansion
    // asks nothing.
    bool filling_ = false;
    // The folder a mouse press made current: its click has shown it already.
    QPersistentModelIndex selectedByPress_;
};
