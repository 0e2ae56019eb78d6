#pragma once

#include "views/common/explorer_frame.h"
#include "views/common/explorer_view.h"
#include "views/common/update_hint.h"

#include <QPointer>
#include <QTreeWidget>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

class CZOVezazuzeDoc;
class LabelEditDelegate;
class QLineEdit;

// The workspace's folder hierarchy, filled lazily: a folder's children are asked of the
// server when the folder is expanded. Each item carries its folder's OID; an index from OID
// to item finds a folder named by a server event, a refresh or a drop without walking the
// tree. Selecting or clicking a folder shows it in the folder view. Labels are edited only
// through the rename and new-folder commands.
class CVXFolderTree : public QTreeWidget {
    Q_OBJECT

public:
    // The root item's OID (the workspace root in folder requests).
    static constexpr std::int32_t kRootOid = 0;

    CVXFolderTree(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);

    // Insert or update: a known OID only gets `name` as its label; an unknown one becomes
    // the last child of `parent` (a top-level item when null), enters the index, and the
    // parent's children are sorted. Returns the folder's item.
    QTreeWidgetItem* PutFolderItem(const std::string& name, int image, int selectedImage,
                                   std::int32_t oid, QTreeWidgetItem* parent);
    // The item of a folder, or null.
    QTreeWidgetItem* ItemOf(std::int32_t oid) const;
    static std::int32_t OidOf(const QTreeWidgetItem* item);
    // The image and selected image of a folder of this class.
    std::pair<int, int> ImagesOfClass(const std::string& className);

    // What an update does to the tree (1, 2, 3, 7, 9, 11, 12; others are ignored).
    void OnUpdate(std::int32_t hint, const UpdateHint& update);
    // Reads again the folder that holds the folder `oid`.
    void RefreshFolder(std::int32_t oid);
    // Makes the subtree below `item` match the server, one sub-folder request per folder.
    void Reconcile(QTreeWidgetItem* item);

    // A folder just created on the server: inserted under `parent` with the images of its
    // class, the parent expanded, the new item selected and its label opened for editing.
    void InsertNewFolder(std::int32_t oid, const std::string& label, const std::string& className,
                         QTreeWidgetItem* parent);
    // Removes an item and its subtree from the tree and from the index.
    void DeleteItem(QTreeWidgetItem* item);

    QTreeWidgetItem* SelectedItem() const { return currentItem(); }
    // The selected folder as the frame and the views see it.
    std::optional<TreeFolder> SelectedFolder() const;

    // Opens the label of `item` for editing by the user, as rename and new folder do.
    void StartRenaming(QTreeWidgetItem* item);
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
    struct SubFolder {
        std::string name;
        std::string className;
    };

    void Fill(const UpdateHint& update);
    void ReadEvent(const pugi::xml_node& event);
    void ShowSelectedFolder(QTreeWidgetItem* item);
    void SelectAndExpand(std::int32_t oid);

    // Reads the "Folder" elements below `node` into the tree below `parent`, depth first.
    // Elements nested less deep than `levels` have all their sub-folders in the reply.
    void ReadSubFolders(const pugi::xml_node& node, QTreeWidgetItem* parent, int depth, int levels);
    // Asks the server for the sub-folders of `oid`; a failure is shown under `operation`.
    bool FetchSubFolders(const char* operation, std::int32_t oid, int levels,
                         pugi::xml_document& reply);
    void ExpandFolder(QTreeWidgetItem* item);
    void Reconcile(QTreeWidgetItem* item, std::set<std::int32_t>& reconciled);
    // A folder whose sub-folders are all in the tree shows an expand mark only when it has
    // children; one not yet asked for shows it always.
    static void MarkChildrenKnown(QTreeWidgetItem* item);
    void Forget(QTreeWidgetItem* item);
    void Relabel(QTreeWidgetItem* item, const std::string& name);
    void OnLabelEdited(const QModelIndex& index, const QString& text);

    CZOVezazuzeDoc& document_;
    IExplorerFrame& frame_;
    LabelEditDelegate* labelDelegate_;
    std::unordered_map<std::int32_t, QTreeWidgetItem*> index_;
    QPointer<CExplorerView> folderView_;
    bool renaming_ = false;
    // While the tree fills itself, a change of selection shows nothing and an expansion
    // asks nothing.
    bool filling_ = false;
    // The item a mouse press made current: its click has shown it already.
    QTreeWidgetItem* selectedByPress_ = nullptr;
};
