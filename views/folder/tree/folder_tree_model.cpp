/*
 * Keeps the folder hierarchy as a tree of Node objects under an invisible holder, top_, and serves
 * it to Qt views through QAbstractItemModel. When a workspace is open, the workspace root is a
 * child of the holder. Each node is also listed in index_ by its OID, so an OID has at most one
 * node, and Put on a known OID only relabels it. Folders come from the server as XML: the opening
 * reply, two-level reads on expansion or refresh, event notices, and one-level reads in Reconcile,
 * which also removes folders the server no longer lists. Children stay sorted by label, and rows
 * are renumbered after each insert, move or removal.
 */
#include "views/folder/tree/folder_tree_model.h"

#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/numbers.h"
#include "platform/xml.h"
#include "server/workspace_session.h"
#include "views/common/kind_icons.h"
#include "views/folder/tree/tree_label.h"

#include <QIcon>
#include <algorithm>
#include <map>
#include <vector>

struct CFolderTreeModel::Node {
    QString label;
    QIcon icon;
    std::int32_t oid = 0;
    int image = 0;
    int selectedImage = 0;
    Node* parent = nullptr;
    // The node's place among its siblings, kept so that parent() needs no search.
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
    // Every sub-folder is among the children; until then the folder shows an expand mark.
    bool childrenKnown = false;
    // The folder's own two levels have been read; expanding it asks nothing more.
    bool fetched = false;

    // Covers the rows from `from` to `to`, both included. A `to` past the end is cut off, so
    // RemoveFolder can pass the old size.
    void Renumber(std::size_t from, std::size_t to) {
        for (std::size_t place = from; place <= to && place < children.size(); ++place) {
            children[place]->row = static_cast<int>(place);
        }
    }
    // The row a child labelled `name` takes: after every other child that sorts before it
    // or with it (`except` left out).
    int SortedPlace(const QString& name, const Node* except) const {
        // Example: with siblings A and C and the name B, A counts because B does not sort before
        // it, and C does not count, so the row is 1. A sibling with an equal label also counts, so
        // the new one goes after it.
        return static_cast<int>(
            std::count_if(children.begin(), children.end(), [&](const auto& child) {
                return child.get() != except && !tree_label::Less(name, child->label);
            }));
    }
};

namespace {

std::int32_t OidText(const pugi::xml_attribute& attribute) {
    // Only the leading number of the text is read, and it is then narrowed to 32 bits.
    return static_cast<std::int32_t>(platform::ParseLeadingLong(attribute.value()));
}

} // namespace

CFolderTreeModel::CFolderTreeModel(CZOVezazuzeDoc& document, QObject* parent)
    : QAbstractItemModel(parent), document_(document), top_(std::make_unique<Node>()) {
    // Marking the holder as read keeps hasChildren and canFetchMore from treating it as a folder
    // waiting to be read.
    top_->childrenKnown = true;
    top_->fetched = true;
}

CFolderTreeModel::~CFolderTreeModel() = default;

CFolderTreeModel::Node* CFolderTreeModel::NodeOf(const QModelIndex& index) const {
    // Each valid index carries its Node pointer, which createIndex stored in index() or
    // IndexOfNode.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex CFolderTreeModel::IndexOfNode(const Node* node) const {
    // The holder has no index, because it is the invisible parent of the top-level rows.
    if (!node || node == top_.get()) {
        return {};
    }
    return createIndex(node->row, 0, const_cast<Node*>(node));
}

QModelIndex CFolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* holder = parent.isValid() ? NodeOf(parent) : top_.get();
    if (column != 0 || row < 0 || row >= static_cast<int>(holder->children.size())) {
        return {};
    }
    return createIndex(row, 0, holder->children[row].get());
}

QModelIndex CFolderTreeModel::parent(const QModelIndex& child) const {
    const Node* node = NodeOf(child);
    return node ? IndexOfNode(node->parent) : QModelIndex();
}

int CFolderTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    const Node* holder = parent.isValid() ? NodeOf(parent) : top_.get();
    return static_cast<int>(holder->children.size());
}

int CFolderTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool CFolderTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return false;
    }
    const Node* holder = parent.isValid() ? NodeOf(parent) : top_.get();
    // A folder with unknown children reports that it has some, so the view draws an expand mark
    // and fetches on expansion. A known folder without children shows no mark.
    return !holder->childrenKnown || !holder->children.empty();
}

QVariant CFolderTreeModel::data(const QModelIndex& index, int role) const {
    const Node* node = NodeOf(index);
    if (!node) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->label;
    case Qt::DecorationRole:
        return node->icon;
    case Qt::BackgroundRole:
        return marked_ == node->oid ? QVariant(markBrush_) : QVariant();
    case kOidRole:
        return node->oid;
    case kImageRole:
        return node->image;
    case kSelectedImageRole:
        return node->selectedImage;
    default:
        return {};
    }
}

Qt::ItemFlags CFolderTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Editable for the rename commands only: the view starts no edit of its own.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool CFolderTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Node* node = NodeOf(parent);
    // The invalid index maps to no node, so the holder is never fetched. A node is fetched until
    // ReadTwoLevels marks it.
    return node && !node->fetched;
}

void CFolderTreeModel::fetchMore(const QModelIndex& parent) {
    if (Node* node = NodeOf(parent)) {
        ReadTwoLevels("CVXFolderTree::OnItemExpanding", node);
    }
}

void CFolderTreeModel::Fill(const pugi::xml_node& opening) {
    beginResetModel();
    // The reset drops the nodes, the OID index and the mark together, so no old pointer can be
    // looked up afterwards.
    top_->children.clear();
    index_.clear();
    marked_.reset();
    endResetModel();
    CWorkspaceSession& session = document_.Host().Session();
    if (!session.HasOpenWorkspace()) {
        return;
    }
    Node* root = Put(QString::fromStdString(session.workspaceName), kind_icons::kWorkspace,
                     kind_icons::kWorkspace, kRootOid, top_.get());
    // The opening reply holds the root's children and grandchildren.
    root->childrenKnown = true;
    root->fetched = true;
    // The depth 1 nodes get childrenKnown because their children are in the reply. The depth 2
    // nodes keep the expand mark and are read when expanded.
    ReadSubFolders(opening, root, 1, 2);
}

QModelIndex CFolderTreeModel::PutFolder(const std::string& name, int image, int selectedImage,
                                        std::int32_t oid, const QModelIndex& parent) {
    // An invalid parent puts the folder directly under the holder, beside the workspace root.
    Node* holder = parent.isValid() ? NodeOf(parent) : top_.get();
    return IndexOfNode(Put(QString::fromStdString(name), image, selectedImage, oid, holder));
}

QModelIndex CFolderTreeModel::PutFolderOfClass(const std::string& name,
                                               const std::string& className, std::int32_t oid,
                                               const QModelIndex& parent) {
    auto [image, selectedImage] = ImagesOfClass(className);
    return PutFolder(name, image, selectedImage, oid, parent);
}

CFolderTreeModel::Node* CFolderTreeModel::Put(const QString& label, int image, int selectedImage,
                                              std::int32_t oid, Node* parent) {
    // A known OID is never inserted again, even under another parent. Its node is relabelled and
    // returned, and the given parent is not used.
    if (auto known = index_.find(oid); known != index_.end()) {
        Relabel(known->second, label);
        return known->second;
    }
    auto node = std::make_unique<Node>();
    node->label = label;
    node->icon = tree_label::Icon(image, selectedImage);
    node->oid = oid;
    node->image = image;
    node->selectedImage = selectedImage;
    node->parent = parent;
    // Its sorted place: the same as appending it and sorting the children again.
    const int row = parent->SortedPlace(label, nullptr);
    // Example: inserting B among A and C gives row 1, and C is then renumbered from 1 to 2.
    beginInsertRows(IndexOfNode(parent), row, row);
    Node* inserted =
        parent->children.insert(parent->children.begin() + row, std::move(node))->get();
    parent->Renumber(row, parent->children.size() - 1);
    index_[oid] = inserted;
    endInsertRows();
    return inserted;
}

QModelIndex CFolderTreeModel::IndexOf(std::int32_t oid) const {
    auto found = index_.find(oid);
    return found == index_.end() ? QModelIndex() : IndexOfNode(found->second);
}

std::int32_t CFolderTreeModel::OidOf(const QModelIndex& index) {
    // Read through kOidRole, so it works on any index of this model; an invalid index gives 0.
    return index.isValid() ? index.data(kOidRole).toInt() : 0;
}

std::optional<TreeFolder> CFolderTreeModel::FolderAt(const QModelIndex& index) const {
    const Node* node = NodeOf(index);
    if (!node) {
        return std::nullopt;
    }
    TreeFolder folder;
    folder.oid = node->oid;
    folder.name = node->label.toStdString();
    folder.isRoot = node->parent == top_.get();
    if (!folder.isRoot) {
        // Climbs to the ancestor directly under the root. Example: for the path root, Equipment by
        // Type, X, Y, the loop starts at Y and steps to X, then to Equipment by Type, whose
        // grandparent is the holder.
        const Node* topLevel = node;
        while (topLevel->parent->parent != top_.get()) {
            topLevel = topLevel->parent;
        }
        folder.topLevelLabel = topLevel->label.toStdString();
    }
    return folder;
}

std::pair<int, int> CFolderTreeModel::ImagesOfClass(const std::string& className) {
    CWorkspaceSession& session = document_.Host().Session();
    try {
        // The images come from kind_icons::FolderImages, which asks the session, through
        // IsDerived, whether the class derives from a given base class.
        return kind_icons::FolderImages(
            [&](const char* baseClass) { return session.IsDerived(className, baseClass); });
    } catch (const platform::ComError&) {
        // A ComError from the session leaves the plain folder images; its error info is fetched
        // and dropped.
        platform::GetErrorInfo(); // no answer: the plain folder images
    }
    return {kind_icons::kFolder, kind_icons::kFolderOpen};
}

void CFolderTreeModel::ReadEvent(const pugi::xml_node& event) {
    for (pugi::xml_node change : event.children()) {
        // Only element children with an ID describe folders; other nodes are skipped.
        if (change.type() != pugi::node_element || !change.attribute("ID")) {
            continue;
        }
        const QString name = QString::fromUtf8(change.attribute("Name").value());
        const std::int32_t oid = OidText(change.attribute("ID"));
        // A known folder is only relabelled. An unknown one is added only when its ParentID names
        // a folder already read, and it gets the plain folder images because the notice gives no
        // class.
        if (auto known = index_.find(oid); known != index_.end()) {
            Relabel(known->second, name);
        } else if (auto parent = change.attribute("ParentID")
                                     ? index_.find(OidText(change.attribute("ParentID")))
                                     : index_.end();
                   parent != index_.end()) {
            Put(name, kind_icons::kFolder, kind_icons::kFolderOpen, oid, parent->second);
        }
    }
}

void CFolderTreeModel::RefreshFolder(std::int32_t oid) {
    auto found = index_.find(oid);
    if (found == index_.end()) {
        return;
    }
    Node* node = found->second;
    // Reads the parent's two levels, which cover the folder, its siblings and its sub-folders; the
    // root, whose parent is the holder, reads its own. Put only adds and relabels, so folders gone
    // from the server stay until a Reconcile.
    ReadTwoLevels("CVXFolderTree::RefreshFolder", node->parent != top_.get() ? node->parent : node);
}

void CFolderTreeModel::Reconcile(const QModelIndex& index) {
    // Shared across the recursion, so each OID is read from the server only once per refresh.
    std::set<std::int32_t> reconciled;
    Reconcile(NodeOf(index), reconciled);
}

void CFolderTreeModel::Reconcile(Node* node, std::set<std::int32_t>& reconciled) {
    // A folder filed in two places has one node; it is reconciled once.
    if (!node || !reconciled.insert(node->oid).second) {
        return;
    }
    pugi::xml_document reply;
    // One level per folder. A failed read leaves this folder and its branch as they were.
    if (!FetchSubFolders("CVXFolderTree::Reconcile", node->oid, 1, reply)) {
        return;
    }
    std::map<std::int32_t, SubFolder> onServer;
    for (pugi::xml_node folder : reply.document_element().children("Folder")) {
        onServer[OidText(folder.attribute("OID"))] = {folder.attribute("Name").value(),
                                                      folder.attribute("Class").value()};
    }
    // The reply lists every child, so the expand mark now follows the real count.
    node->childrenKnown = true;

    // Copied, because RemoveFolder and Resort change node->children while the loop runs.
    std::vector<Node*> children;
    for (const auto& child : node->children) {
        children.push_back(child.get());
    }
    for (Node* child : children) {
        auto found = onServer.find(child->oid);
        // The folder is gone from the server, so its node and branch are removed from the model
        // and the index.
        if (found == onServer.end()) {
            RemoveFolder(IndexOfNode(child));
            continue;
        }
        Relabel(child, QString::fromStdString(found->second.name));
        // Erased, so that afterwards onServer holds only the folders the tree lacks.
        onServer.erase(found);
        Reconcile(child, reconciled);
    }
    // New folders get the images of their class and are reconciled in turn. An OID already filed
    // elsewhere gives back that node, and the set keeps it from being read twice.
    for (const auto& [oid, folder] : onServer) {
        auto [image, selectedImage] = ImagesOfClass(folder.className);
        Reconcile(Put(QString::fromStdString(folder.name), image, selectedImage, oid, node),
                  reconciled);
    }
}

void CFolderTreeModel::RemoveFolder(const QModelIndex& index) {
    Node* node = NodeOf(index);
    if (!node) {
        return;
    }
    Node* parent = node->parent;
    const int row = node->row;
    // Forget runs inside the removal bracket, before the erase destroys the node and its branch.
    beginRemoveRows(IndexOfNode(parent), row, row);
    Forget(*node);
    parent->children.erase(parent->children.begin() + row);
    // The rows after the removed one move up; the old size passed here is cut off by Renumber.
    parent->Renumber(row, parent->children.size());
    endRemoveRows();
}

void CFolderTreeModel::Rename(const QModelIndex& index, const QString& name) {
    Node* node = NodeOf(index);
    if (!node || name.isEmpty()) {
        return;
    }
    const std::int32_t oid = node->oid;
    // The tree shows the new label, in its sorted place, before the server is asked to update the
    // object.
    Relabel(node, name);
    // The server's refresh of the views may rebuild the branch: the node is not used again.
    if (Failed(document_.UpdateObject(oid, name.toStdString()))) {
        platform::GetErrorInfo(); // the document has shown it
    }
}

void CFolderTreeModel::MarkFolder(std::optional<std::int32_t> oid, const QBrush& brush) {
    const std::optional<std::int32_t> previous = marked_;
    marked_ = oid;
    markBrush_ = brush;
    // Both the old and the new mark are repainted, so the old folder loses the brush. A folder
    // that is not in the tree is skipped.
    for (const std::optional<std::int32_t>& changed : {previous, oid}) {
        if (QModelIndex index = changed ? IndexOf(*changed) : QModelIndex(); index.isValid()) {
            emit dataChanged(index, index, {Qt::BackgroundRole});
        }
    }
}

void CFolderTreeModel::Relabel(Node* node, const QString& label) {
    // An unchanged label sends no signal and moves nothing.
    if (node->label == label) {
        return;
    }
    node->label = label;
    const QModelIndex index = IndexOfNode(node);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    Resort(node);
}

void CFolderTreeModel::Resort(Node* node) {
    Node* parent = node->parent;
    const int from = node->row;
    // Counted among the siblings without the node itself, which gives the row the node has after
    // the move.
    const int to = parent->SortedPlace(node->label, node);
    if (to == from) {
        return;
    }
    const QModelIndex holder = IndexOfNode(parent);
    // A move down names the row the node goes before, counted before the move.
    beginMoveRows(holder, from, from, holder, to > from ? to + 1 : to);
    // Example: with A, B, C, D and B renamed E (sorting after D), to is 3 and Qt is given 4. After
    // the erase and insert the order is A, C, D, E, and rows 1 to 3 are renumbered.
    auto moving = std::move(parent->children[from]);
    parent->children.erase(parent->children.begin() + from);
    parent->children.insert(parent->children.begin() + to, std::move(moving));
    parent->Renumber(std::min(from, to), std::max(from, to));
    endMoveRows();
}

void CFolderTreeModel::ReadSubFolders(const pugi::xml_node& element, Node* parent, int depth,
                                      int levels) {
    for (pugi::xml_node folder : element.children("Folder")) {
        auto [image, selectedImage] = ImagesOfClass(folder.attribute("Class").value());
        Node* node = Put(QString::fromUtf8(folder.attribute("Name").value()), image, selectedImage,
                         OidText(folder.attribute("OID")), parent);
        // A folder above the last level read has all its children in this reply; folders on the
        // last level keep the expand mark.
        if (depth < levels) {
            node->childrenKnown = true;
        }
        ReadSubFolders(folder, node, depth + 1, levels);
    }
}

bool CFolderTreeModel::FetchSubFolders(const char* operation, std::int32_t oid, int levels,
                                       pugi::xml_document& reply) {
    bool read = false;
    // read is set only when the lambda reaches its end. A failed call throws, and a reply that is
    // not XML is raised, so both leave it false.
    RunCommandInScope(operation, [&](VXComException& scope) {
        std::string text;
        platform::ThrowIfFailed(document_.GetSubFolders(oid, levels, text));
        if (platform::XmlLoadResult loaded = platform::LoadXml(text, reply); !loaded) {
            scope.Raise(VX_HERE, E_FAIL, "The sub-folder reply could not be read: %s",
                        loaded.error.c_str());
        }
        read = true;
    });
    return read;
}

void CFolderTreeModel::ReadTwoLevels(const char* operation, Node* node) {
    pugi::xml_document reply;
    // Marked before reading, so that a view asking again while rows arrive asks nothing.
    if (FetchSubFolders(operation, node->oid, 2, reply)) {
        // When the read fails, neither flag is set, so the next expansion asks again.
        node->childrenKnown = true;
        node->fetched = true;
        ReadSubFolders(reply.document_element(), node, 1, 2);
    }
}

void CFolderTreeModel::Forget(const Node& node) {
    // Depth first, so each descendant's OID leaves the index with the node, and IndexOf cannot
    // find a node that has been destroyed.
    for (const auto& child : node.children) {
        Forget(*child);
    }
    index_.erase(node.oid);
}
