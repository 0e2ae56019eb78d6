/*
 * Shows the workspace's folders as a lazily filled tree and keeps it in step with document
 * updates. OnUpdate routes each update kind to a fill, an event read, a selection, a refresh, a
 * full reconcile or the insertion of a new folder. Sub-folders arrive as XML from the document,
 * two levels at a time, and PutFolderItem adds them. `index_` maps each OID to its one item, so a
 * known OID is relabelled rather than added again. Selecting an item asks the document to show
 * that folder. The `filling_` flag silences the selection and expansion handlers while the tree is
 * rebuilt, and the label delegate renames through the document.
 */
#include "views/folder/folder_tree.h"

#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "platform/numbers.h"
#include "platform/xml.h"
#include "server/workspace_session.h"
#include "views/common/command_scope.h"
#include "views/common/explorer_view.h"
#include "views/common/kind_icons.h"
#include "views/folder/label_edit_delegate.h"
#include "views/folder/label_tree_item.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstring>

namespace {

// The element an update's XML stands for: the document element when the update carries a
// whole document.
pugi::xml_node ElementOf(const pugi::xml_node& node) {
    // An element or other node is used as it is. For a document node, the first element child is
    // used; with none, an empty node results.
    if (node.type() != pugi::node_document) {
        return node;
    }
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            return child;
        }
    }
    return {};
}

// Reads the leading number of the attribute's text and narrows it to 32 bits.
std::int32_t OidText(const pugi::xml_attribute& attribute) {
    return static_cast<std::int32_t>(platform::ParseLeadingLong(attribute.value()));
}

} // namespace

CVXFolderTree::CVXFolderTree(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : QTreeWidget(parent), document_(document), frame_(frame),
      labelDelegate_(new LabelEditDelegate(this)) {
    setObjectName("FolderTree");
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers, a label is edited only through StartRenaming.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(labelDelegate_);

    connect(this, &QTreeWidget::itemExpanded, this, &CVXFolderTree::ExpandFolder);
    // Trace of a click on a new item: the press clears `selectedByPress_`, this handler stores the
    // item and shows it, and the click handler sees the same item and skips a second show.
    // Clicking the current item changes nothing here, so the click handler shows it again.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        selectedByPress_ = current;
        if (current && !filling_) {
            ShowSelectedFolder(current);
        }
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item != selectedByPress_) {
            ShowSelectedFolder(item);
        }
        selectedByPress_ = nullptr;
    });
    connect(labelDelegate_, &LabelEditDelegate::LabelEdited, this, &CVXFolderTree::OnLabelEdited);
    // Any closed editor ends the renaming state, whether the edit was accepted or cancelled.
    connect(labelDelegate_, &QAbstractItemDelegate::closeEditor, this,
            [this] { renaming_ = false; });
}

QTreeWidgetItem* CVXFolderTree::PutFolderItem(const std::string& name, int image, int selectedImage,
                                              std::int32_t oid, QTreeWidgetItem* parent) {
    // An OID already in the tree keeps its one item and only gets the new label, even when
    // `parent` differs.
    if (QTreeWidgetItem* known = ItemOf(oid)) {
        Relabel(known, name);
        return known;
    }
    auto* item = new LabelTreeItem(QString::fromStdString(name), image, selectedImage);
    item->setData(0, LabelTreeItem::kOidRole, oid);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // The expander shows before any children are fetched. MarkChildrenKnown hides it once the
    // children have been read and there are none.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parent) {
        parent->addChild(item);
    } else {
        addTopLevelItem(item);
    }
    index_[oid] = item;
    LabelTreeItem::SortChildren(parent);
    return item;
}

QTreeWidgetItem* CVXFolderTree::ItemOf(std::int32_t oid) const {
    auto found = index_.find(oid);
    return found == index_.end() ? nullptr : found->second;
}

std::int32_t CVXFolderTree::OidOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, LabelTreeItem::kOidRole).toInt() : 0;
}

std::pair<int, int> CVXFolderTree::ImagesOfClass(const std::string& className) {
    CWorkspaceSession& session = document_.Host().Session();
    try {
        return kind_icons::FolderImages(
            [&](const char* baseClass) { return session.IsDerived(className, baseClass); });
    } catch (const platform::ComError&) {
        platform::GetErrorInfo(); // no answer: the plain folder images
    }
    return {kind_icons::kFolder, kind_icons::kFolderOpen};
}

void CVXFolderTree::OnUpdate(std::int32_t hint, const UpdateHint& update) {
    switch (hint) {
    case update_kinds::kWorkspaceChanged:
    case update_kinds::kWorkspaceClosed:
        Fill(update);
        break;
    case update_kinds::kServerEvent:
        ReadEvent(ElementOf(update.xml));
        break;
    case update_kinds::kShowFolder:
        SelectAndExpand(update.oid);
        break;
    case update_kinds::kObjectChanged:
        RefreshFolder(update.oid);
        break;
    case update_kinds::kRefresh:
        Reconcile(ItemOf(kRootOid));
        break;
    case update_kinds::kNewFolder: {
        pugi::xml_node info = ElementOf(update.xml);
        // The info element is either the update's element itself, when it is named "info", or its
        // "info" child.
        if (info && std::strcmp(info.name(), "info") != 0) {
            info = info.child("info");
        }
        // The new folder goes under the current tree item, or under the root when nothing is
        // current.
        QTreeWidgetItem* parent = currentItem() ? currentItem() : ItemOf(kRootOid);
        if (info && parent) {
            InsertNewFolder(update.oid, info.attribute("label").value(),
                            info.attribute("class").value(), parent);
        }
        break;
    }
    default:
        break;
    }
}

void CVXFolderTree::Fill(const UpdateHint& update) {
    // Set before clear() so that the selection and expansion signals raised during the rebuild
    // neither show a folder nor fetch sub-folders.
    filling_ = true;
    clear();
    index_.clear();
    renaming_ = false;
    CWorkspaceSession& session = document_.Host().Session();
    if (session.HasOpenWorkspace()) {
        QTreeWidgetItem* root = PutFolderItem(session.workspaceName, kind_icons::kWorkspace,
                                              kind_icons::kWorkspace, kRootOid, nullptr);
        // The opening reply holds the root's children and grandchildren.
        ReadSubFolders(ElementOf(update.xml), root, 1, 2);
        // The root's children came in the reply, so its expander follows them.
        MarkChildrenKnown(root);
        root->setExpanded(true);
    }
    filling_ = false;
}

void CVXFolderTree::ReadEvent(const pugi::xml_node& event) {
    // Only element children carrying an ID are read. A known OID is relabelled. An unknown one is
    // added under its ParentID when that parent is in the tree, with the plain folder images since
    // no class is read. Otherwise it is ignored.
    for (pugi::xml_node change : event.children()) {
        if (change.type() != pugi::node_element || !change.attribute("ID")) {
            continue;
        }
        const std::string name = change.attribute("Name").value();
        const std::int32_t oid = OidText(change.attribute("ID"));
        if (QTreeWidgetItem* known = ItemOf(oid)) {
            Relabel(known, name);
        } else if (QTreeWidgetItem* parent = change.attribute("ParentID")
                                                 ? ItemOf(OidText(change.attribute("ParentID")))
                                                 : nullptr) {
            PutFolderItem(name, kind_icons::kFolder, kind_icons::kFolderOpen, oid, parent);
        }
    }
}

void CVXFolderTree::SelectAndExpand(std::int32_t oid) {
    QTreeWidgetItem* item = ItemOf(oid);
    if (!item) {
        return;
    }
    expandItem(item);
    setCurrentItem(item);
    LabelTreeItem::SortChildren(item);
}

void CVXFolderTree::ShowSelectedFolder(QTreeWidgetItem* item) {
    scrollToItem(item);
    // Without a folder view the frame opens one first. The document is then told the item's OID,
    // which is 0 for the root.
    if (!folderView_) {
        frame_.OpenView(kFolderViewKind, 0);
    }
    document_.ShowFolder(OidOf(item));
}

void CVXFolderTree::ReadSubFolders(const pugi::xml_node& node, QTreeWidgetItem* parent, int depth,
                                   int levels) {
    // Worked case with depth 1 and levels 2: a first-level folder has its children in the reply,
    // so it is marked known. A second-level folder is not marked and keeps its expander until it
    // is expanded.
    for (pugi::xml_node folder : node.children("Folder")) {
        auto [image, selectedImage] = ImagesOfClass(folder.attribute("Class").value());
        QTreeWidgetItem* item =
            PutFolderItem(folder.attribute("Name").value(), image, selectedImage,
                          OidText(folder.attribute("OID")), parent);
        if (depth < levels) {
            MarkChildrenKnown(item);
        }
        ReadSubFolders(folder, item, depth + 1, levels);
    }
}

bool CVXFolderTree::FetchSubFolders(const char* operation, std::int32_t oid, int levels,
                                    pugi::xml_document& reply) {
    // `read` becomes true only when the load succeeds. A failed GetSubFolders or unreadable XML
    // leaves it false and `reply` is not used.
    bool read = false;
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

void CVXFolderTree::ExpandFolder(QTreeWidgetItem* item) {
    // During Fill this is skipped, because the opening reply has already supplied the levels.
    if (filling_) {
        return;
    }
    pugi::xml_document reply;
    // Each expansion fetches two levels again. Folders already in the tree are only relabelled.
    if (FetchSubFolders("CVXFolderTree::OnItemExpanding", OidOf(item), 2, reply)) {
        ReadSubFolders(reply.document_element(), item, 1, 2);
        MarkChildrenKnown(item);
    }
}

void CVXFolderTree::RefreshFolder(std::int32_t oid) {
    QTreeWidgetItem* item = ItemOf(oid);
    if (!item) {
        return;
    }
    // The parent is refetched so that the changed folder's own entry and its siblings are updated.
    // The root has no parent and refreshes itself.
    QTreeWidgetItem* holder = item->parent() ? item->parent() : item;
    pugi::xml_document reply;
    if (FetchSubFolders("CVXFolderTree::RefreshFolder", OidOf(holder), 2, reply)) {
        ReadSubFolders(reply.document_element(), holder, 1, 2);
        MarkChildrenKnown(holder);
    }
}

void CVXFolderTree::Reconcile(QTreeWidgetItem* item) {
    // Starts a full walk from the given item with an empty set of visited OIDs.
    std::set<std::int32_t> reconciled;
    Reconcile(item, reconciled);
}

void CVXFolderTree::Reconcile(QTreeWidgetItem* item, std::set<std::int32_t>& reconciled) {
    // A folder filed in two places has one item; it is reconciled once.
    if (!item || !reconciled.insert(OidOf(item)).second) {
        return;
    }
    pugi::xml_document reply;
    // Fetches one level per folder. The recursion below visits every known child, so the whole
    // tree costs one fetch per folder.
    if (!FetchSubFolders("CVXFolderTree::Reconcile", OidOf(item), 1, reply)) {
        return;
    }
    std::map<std::int32_t, SubFolder> onServer;
    for (pugi::xml_node folder : reply.document_element().children("Folder")) {
        onServer[OidText(folder.attribute("OID"))] = {folder.attribute("Name").value(),
                                                      folder.attribute("Class").value()};
    }
    MarkChildrenKnown(item);

    // The children are copied first because DeleteItem removes entries from the list being walked.
    std::vector<QTreeWidgetItem*> children;
    for (int index = 0; index < item->childCount(); ++index) {
        children.push_back(item->child(index));
    }
    for (QTreeWidgetItem* child : children) {
        auto found = onServer.find(OidOf(child));
        // A child no longer on the server is deleted together with its branch.
        if (found == onServer.end()) {
            DeleteItem(child);
            continue;
        }
        child->setText(0, QString::fromStdString(found->second.name));
        onServer.erase(found);
        Reconcile(child, reconciled);
    }
    // Whatever remains in `onServer` is new here. It is added and then reconciled in turn.
    for (const auto& [oid, folder] : onServer) {
        auto [image, selectedImage] = ImagesOfClass(folder.className);
        Reconcile(PutFolderItem(folder.name, image, selectedImage, oid, item), reconciled);
    }
    // Sorted once at the end, because matched children were relabelled with setText, which does
    // not sort.
    LabelTreeItem::SortChildren(item);
}

void CVXFolderTree::InsertNewFolder(std::int32_t oid, const std::string& label,
                                    const std::string& className, QTreeWidgetItem* parent) {
    auto [image, selectedImage] = ImagesOfClass(className);
    PutFolderItem(label, image, selectedImage, oid, parent);
    expandItem(parent);
    // The OID's item is looked up again, so a folder that was already known is the one selected
    // and renamed.
    if (QTreeWidgetItem* item = ItemOf(oid)) {
        setCurrentItem(item);
        StartRenaming(item);
    }
}

void CVXFolderTree::DeleteItem(QTreeWidgetItem* item) {
    Forget(item);
    delete item;
}

std::optional<TreeFolder> CVXFolderTree::SelectedFolder() const {
    QTreeWidgetItem* item = currentItem();
    if (!item) {
        return std::nullopt;
    }
    TreeFolder folder;
    folder.oid = OidOf(item);
    folder.name = item->text(0).toStdString();
    folder.isRoot = item->parent() == nullptr;
    if (!folder.isRoot) {
        const QTreeWidgetItem* topLevel = item;
        // Climbs until the item's parent is the root. For root > "Equipment by Type" > "Pumps",
        // topLevelLabel is "Equipment by Type", and a direct child of the root gives its own
        // label.
        while (topLevel->parent()->parent()) {
            topLevel = topLevel->parent();
        }
        folder.topLevelLabel = topLevel->text(0).toStdString();
    }
    return folder;
}

void CVXFolderTree::StartRenaming(QTreeWidgetItem* item) {
    if (!item) {
        return;
    }
    // Focus comes first so the editor opens in an active tree. Then `renaming_` is set, since
    // editItem is the only way an edit starts here.
    setFocus();
    renaming_ = true;
    scrollToItem(item);
    editItem(item, 0);
}

QLineEdit* CVXFolderTree::LabelEditor() const {
    // The delegate's editor is answered only while the view is in its editing state.
    return state() == QAbstractItemView::EditingState ? labelDelegate_->Editor() : nullptr;
}

bool CVXFolderTree::PassDeleteToLabelEdit() {
    QLineEdit* editor = LabelEditor();
    if (!editor) {
        return false;
    }
    // A press and a release are both sent, so the editor sees a whole keystroke.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &release);
    return true;
}

void CVXFolderTree::mousePressEvent(QMouseEvent* event) {
    // Cleared before the base handler, which may raise currentItemChanged for the pressed item.
    selectedByPress_ = nullptr;
    QTreeWidget::mousePressEvent(event);
}

void CVXFolderTree::MarkChildrenKnown(QTreeWidgetItem* item) {
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void CVXFolderTree::Forget(QTreeWidgetItem* item) {
    // Children are forgotten first. An index entry is erased only when it points to this very
    // item.
    for (int index = 0; index < item->childCount(); ++index) {
        Forget(item->child(index));
    }
    auto found = index_.find(OidOf(item));
    if (found != index_.end() && found->second == item) {
        index_.erase(found);
    }
}

void CVXFolderTree::Relabel(QTreeWidgetItem* item, const std::string& name) {
    const QString label = QString::fromStdString(name);
    // Nothing is sorted when the label is unchanged.
    if (item->text(0) != label) {
        item->setText(0, label);
        LabelTreeItem::SortChildren(item->parent());
    }
}

void CVXFolderTree::OnLabelEdited(const QModelIndex& index, const QString& text) {
    QTreeWidgetItem* item = itemFromIndex(index);
    // An empty label is ignored and the old text stays.
    if (!item || text.isEmpty()) {
        return;
    }
    const std::int32_t oid = OidOf(item);
    item->setText(0, text);
    // The new text is set on the item before the server is asked. Afterwards only the error info
    // is fetched.
    if (Failed(document_.UpdateObject(oid, text.toStdString()))) {
        platform::GetErrorInfo(); // the document has shown it
    }
    // The refresh after the rename may have rebuilt the branch: find the item again.
    if (QTreeWidgetItem* renamed = ItemOf(oid)) {
        LabelTreeItem::SortChildren(renamed->parent());
    }
    // Cleared here as well as on closeEditor.
    renaming_ = false;
}
