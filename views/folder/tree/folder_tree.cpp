/*
 * Connects the folder tree view to its model, the document and the frame. OnUpdate passes the
 * document's update hints on as a fill, an event read, a refresh or an insertion. Selection
 * changes and clicks call the document's ShowFolder, and the frame opens a folder view first when
 * none is set. Label edits start only from StartRenaming and end in the model's Rename. renaming_
 * tracks an edit started by a command, and filling_ stops selection and expansion from doing
 * anything while the model is reset.
 */
#include "views/folder/tree/folder_tree.h"

#include "document/vx_explorer_doc.h"
#include "views/folder/tree/folder_tree_model.h"
#include "views/folder/tree/label_edit_delegate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstring>

namespace {

// The element an update's XML stands for: the document element when the update carries a
// whole document.
pugi::xml_node ElementOf(const pugi::xml_node& node) {
    if (node.type() != pugi::node_document) {
        return node;
    }
    // A document node stands for its first element child; with none, the result is an empty node,
    // from which no folders are read.
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            return child;
        }
    }
    return {};
}

} // namespace

CVXFolderTree::CVXFolderTree(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : QTreeView(parent), document_(document), frame_(frame),
      model_(new CFolderTreeModel(document, this)), labelDelegate_(new LabelEditDelegate(this)) {
    setObjectName("FolderTree");
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Clicks and keys open no editor, but the public edit() that StartRenaming calls still opens
    // one, because it uses every edit trigger.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(labelDelegate_);
    setModel(model_);

    // A view fetches only for a folder it has laid out; the expansion itself always does.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!filling_ && model_->canFetchMore(index)) {
            model_->fetchMore(index);
        }
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Recorded so that the click after a press that changed the selection does not
                // show the same folder twice.
                selectedByPress_ = current;
                if (current.isValid() && !filling_) {
                    ShowSelectedFolder(current);
                }
            });
    // A click on the folder that is already current changes nothing in the selection model, so
    // only this handler shows it again. The record is cleared after each click.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index != selectedByPress_) {
            ShowSelectedFolder(index);
        }
        selectedByPress_ = QPersistentModelIndex();
    });
    connect(labelDelegate_, &LabelEditDelegate::LabelEdited, this, &CVXFolderTree::OnLabelEdited);
    connect(labelDelegate_, &QAbstractItemDelegate::closeEditor, this,
            [this] { renaming_ = false; });
}

void CVXFolderTree::OnUpdate(std::int32_t hint, const UpdateHint& update) {
    switch (hint) {
    case update_kinds::kWorkspaceChanged:
    case update_kinds::kWorkspaceClosed:
        Fill(update);
        break;
    case update_kinds::kServerEvent:
        model_->ReadEvent(ElementOf(update.xml));
        break;
    case update_kinds::kShowFolder:
        SelectAndExpand(update.oid);
        break;
    case update_kinds::kObjectChanged:
        model_->RefreshFolder(update.oid);
        break;
    case update_kinds::kRefresh:
        model_->Reconcile(model_->IndexOf(CFolderTreeModel::kRootOid));
        break;
    case update_kinds::kNewFolder:
        InsertAnnouncedFolder(update);
        break;
    default:
        break;
    }
}

void CVXFolderTree::Fill(const UpdateHint& update) {
    // Set before the reset, so the currentChanged and expanded signals it causes neither show nor
    // fetch. Any label editor belonged to rows that are now gone.
    filling_ = true;
    renaming_ = false;
    model_->Fill(ElementOf(update.xml));
    expand(model_->IndexOf(CFolderTreeModel::kRootOid));
    filling_ = false;
}

void CVXFolderTree::InsertAnnouncedFolder(const UpdateHint& update) {
    pugi::xml_node info = ElementOf(update.xml);
    // The announced folder's attributes are on the element itself when it is named info, and
    // otherwise on its child named info.
    if (info && std::strcmp(info.name(), "info") != 0) {
        info = info.child("info");
    }
    // With nothing current, the new folder goes under the workspace root; with no workspace open
    // both indexes are invalid and nothing is inserted.
    QModelIndex parent =
        currentIndex().isValid() ? currentIndex() : model_->IndexOf(CFolderTreeModel::kRootOid);
    if (info && parent.isValid()) {
        InsertNewFolder(update.oid, info.attribute("label").value(),
                        info.attribute("class").value(), parent);
    }
}

void CVXFolderTree::SelectAndExpand(std::int32_t oid) {
    QModelIndex index = model_->IndexOf(oid);
    if (!index.isValid()) {
        return;
    }
    // setCurrentIndex fires currentChanged, which shows the folder. An OID the model has not read
    // is ignored.
    expand(index);
    setCurrentIndex(index);
}

void CVXFolderTree::ShowSelectedFolder(const QModelIndex& index) {
    scrollTo(index);
    if (!folderView_) {
        frame_.OpenView(kFolderViewKind, 0);
    }
    document_.ShowFolder(CFolderTreeModel::OidOf(index));
}

void CVXFolderTree::InsertNewFolder(std::int32_t oid, const std::string& label,
                                    const std::string& className, const QModelIndex& parent) {
    // Persistent, so it still points at the parent when the insertion, or the relabel of a known
    // OID, moves rows.
    const QPersistentModelIndex holder(parent);
    model_->PutFolderOfClass(label, className, oid, parent);
    expand(holder);
    // Found again by OID: the expansion may have read the parent's sub-folders.
    if (QModelIndex index = model_->IndexOf(oid); index.isValid()) {
        setCurrentIndex(index);
        StartRenaming(index);
    }
}

std::optional<TreeFolder> CVXFolderTree::SelectedFolder() const {
    return model_->FolderAt(currentIndex());
}

void CVXFolderTree::StartRenaming(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    setFocus();
    renaming_ = true;
    scrollTo(index);
    edit(index);
}

QLineEdit* CVXFolderTree::LabelEditor() const {
    return state() == QAbstractItemView::EditingState ? labelDelegate_->Editor() : nullptr;
}

bool CVXFolderTree::PassDeleteToLabelEdit() {
    QLineEdit* editor = LabelEditor();
    if (!editor) {
        return false;
    }
    // A press and release pair, so the edit box handles Delete as if the user had pressed the key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &release);
    return true;
}

void CVXFolderTree::mousePressEvent(QMouseEvent* event) {
    // Cleared before the base handler, which may change the current index and so record the
    // pressed folder again.
    selectedByPress_ = QPersistentModelIndex();
    QTreeView::mousePressEvent(event);
}

void CVXFolderTree::OnLabelEdited(const QModelIndex& index, const QString& text) {
    // An empty label renames nothing; renaming_ then stays set until closeEditor clears it.
    if (text.isEmpty()) {
        return;
    }
    model_->Rename(index, text);
    renaming_ = false;
}
