#pragma once

#include "views/common/explorer_frame.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

class CZOVezazuzeDoc;

// The workspace's folder hierarchy below a root labelled with the workspace's name. The
// model owns one node per folder and asks the server for a folder's sub-folders when a view
// expands it (two levels, so the children know whether they have children of their own).
// An index from OID to node finds a folder named by a server event, a refresh or a drop
// without walking the tree. Children are kept sorted by label.
class CFolderTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // The root's OID (the workspace root in folder requests).
    static constexpr std::int32_t kRootOid = 0;
    static constexpr int kOidRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kSelectedImageRole = Qt::UserRole + 2;

    explicit CFolderTreeModel(CZOVezazuzeDoc& document, QObject* parent = nullptr);
    ~CFolderTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A folder not expanded yet has sub-folders to fetch; one request reads them.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Empties the model; while a workspace is open, puts the root and reads the opening
    // reply (its children and grandchildren) below it.
    void Fill(const pugi::xml_node& opening);
    // Insert or update: a known OID only gets `name` as its label; an unknown one becomes a
    // child of `parent` (a top-level folder when invalid) in its sorted place. Returns the
    // folder's index.
    QModelIndex PutFolder(const std::string& name, int image, int selectedImage, std::int32_t oid,
                          const QModelIndex& parent);
    // As PutFolder, with the images of the folder's class.
    QModelIndex PutFolderOfClass(const std::string& name, const std::string& className,
                                 std::int32_t oid, const QModelIndex& parent);
    // The index of a folder, or an invalid one.
    QModelIndex IndexOf(std::int32_t oid) const;
    static std::int32_t OidOf(const QModelIndex& index);
    // The folder as the frame and the views see it; none for an invalid index.
    std::optional<TreeFolder> FolderAt(const QModelIndex& index) const;
    // The image and selected image of a folder of this class.
    std::pair<int, int> ImagesOfClass(const std::string& className);

    // A server event's folder changes: a known ID is relabelled, an unknown one with a
    // known ParentID is inserted under it.
    void ReadEvent(const pugi::xml_node& event);
    // Reads again the folder that holds the folder `oid`.
    void RefreshFolder(std::int32_t oid);
    // Makes the subtree below `index` match the server, one sub-folder request per folder.
    void Reconcile(const QModelIndex& index);
    // Removes a folder and its subtree from the model and from the index.
    void RemoveFolder(const QModelIndex& index);
    // Renames a folder on the server and in the model; an empty name changes nothing.
    void Rename(const QModelIndex& index, const QString& name);
    // Paints one folder's background (a drop target), none when `oid` is empty.
    void MarkFolder(std::optional<std::int32_t> oid, const QBrush& brush);

private:
    struct Node;
    struct SubFolder {
        std::string name;
        std::string className;
    };

    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(const Node* node) const;
    Node* Put(const QString& label, int image, int selectedImage, std::int32_t oid, Node* parent);
    void Relabel(Node* node, const QString& label);
    // Moves `node` to its sorted place among its siblings.
    void Resort(Node* node);
    // Reads the "Folder" elements below `element` into the model below `parent`, depth
    // first. Elements nested less deep than `levels` have all their sub-folders in the reply.
    void ReadSubFolders(const pugi::xml_node& element, Node* parent, int depth, int levels);
    // Asks the server for the sub-folders of `oid`; a failure is shown under `operation`.
    bool FetchSubFolders(const char* operation, std::int32_t oid, int levels,
                         pugi::xml_document& reply);
    // Fetches two levels below `node` and reads them.
    void ReadTwoLevels(const char* operation, Node* node);
    void Reconcile(Node* node, std::set<std::int32_t>& reconciled);
    void Forget(const Node& node);

    CZOVezazuzeDoc& document_;
    // The invisible parent of the top-level folders.
    std::unique_ptr<Node> top_;
    std::unordered_map<std::int32_t, Node*> index_;
    std::optional<std::int32_t> marked_;
    QBrush markBrush_;
};
