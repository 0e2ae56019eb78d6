/*
 * Sets up the filter tree and turns the choice of a row into a run of that filter. Both a change
 * of current row and a click call ChooseFilter. ChooseFilter gets the filter's name from the
 * model, opens a filter view if none is known, and tells the document to show that filter.
 * selectedByPress_ keeps one press from running a filter twice. loading_ keeps Fill and
 * SelectFilter from running filters while they move the current row.
 */
#include "views/filter/filter_tree.h"

#include "document/vx_explorer_doc.h"
#include "views/filter/filter_tree_model.h"

CVXFilterTree::CVXFilterTree(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : QTreeView(parent), document_(document), frame_(frame),
      model_(new CFilterTreeModel(document, this)) {
    setObjectName("FilterTree");
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                selectedByPress_ = current;
                ChooseFilter(current);
            });
    // A press on a new row changes the current row first, which runs it and stores it in
    // selectedByPress_. The click that follows sees the same index and skips it. A click on the
    // row that is already current changes nothing, so only the click runs it again.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index != selectedByPress_) {
            ChooseFilter(index);
        }
        selectedByPress_ = QPersistentModelIndex();
    });
}

void CVXFilterTree::Fill() {
    loading_ = true;
    const bool canChangeUnits = model_->Fill();
    if (QModelIndex root = model_->Root(); root.isValid()) {
        expand(root);
        // Making the root current while loading_ is set runs nothing.
        setCurrentIndex(root);
    }
    frame_.SetCanChangeUnits(canChangeUnits);
    loading_ = false;
}

void CVXFilterTree::OnUpdate(std::int32_t hint, const UpdateHint& update) {
    switch (hint) {
    case update_kinds::kWorkspaceChanged:
    case update_kinds::kWorkspaceClosed:
    case update_kinds::kRefresh:
        Fill();
        break;
    case update_kinds::kShowFilter:
        SelectFilter(update.text);
        break;
    default:
        break;
    }
}

void CVXFilterTree::mousePressEvent(QMouseEvent* event) {
    // Cleared before the base handler, which may change the current row and set it again. Without
    // this, an index left by an earlier press could swallow the click on that same row.
    selectedByPress_ = QPersistentModelIndex();
    QTreeView::mousePressEvent(event);
}

void CVXFilterTree::ChooseFilter(const QModelIndex& index) {
    if (loading_) {
        return;
    }
    std::optional<std::string> name = model_->FilterNameOf(index);
    if (!name) {
        return;
    }
    // The QPointer turns null when the filter view is destroyed, so after that view closes a new
    // one is opened.
    if (!filterView_) {
        frame_.OpenView(kFilterViewKind, 0);
    }
    document_.ShowFilter(*name);
}

void CVXFilterTree::SelectFilter(const std::string& name) {
    if (QModelIndex index = model_->IndexOfFilter(name); index.isValid()) {
        // The filter is being shown already: selecting its row must not run it again.
        loading_ = true;
        // setCurrentIndex fires currentChanged, and ChooseFilter returns early because loading_ is
        // set.
        setCurrentIndex(index);
        loading_ = false;
    }
}
