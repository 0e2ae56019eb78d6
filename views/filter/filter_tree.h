#pragma once

#include "views/common/explorer_frame.h"
#include "views/common/explorer_view.h"
#include "views/common/update_hint.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>
#include <cstdint>
#include <string>

class CFilterTreeModel;
class CZOVezazuzeDoc;

// Shows the filter tree model. Choosing a filter runs it in the filter view; the root runs
// nothing. While the tree fills itself no filter is run.
class CVXFilterTree : public QTreeView {
    Q_OBJECT

public:
    CVXFilterTree(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);

    CFilterTreeModel& Model() const { return *model_; }

    // Empties the tree and, while a workspace is open, fills it from the server's filter
    // list; tells the frame whether units may change.
    void Fill();
    // 1 and 12 refill (or clear), 9 refills, 10 selects the shown filter; others are ignored.
    void OnUpdate(std::int32_t hint, const UpdateHint& update);

    bool IsLoading() const { return loading_; }

    // The filter view the tree runs filters in; the frame sets it when it opens one, and
    // the tree forgets it when it closes. Without one, choosing a filter opens one.
    void SetFilterView(CExplorerView* view) { filterView_ = view; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ChooseFilter(const QModelIndex& index);
    void SelectFilter(const std::string& name);

    CZOVezazuzeDoc& document_;
    IExplorerFrame& frame_;
    CFilterTreeModel* model_;
    QPointer<CExplorerView> filterView_;
    bool loading_ = false;
    // The filter a mouse press made current: its click has run it already.
    QPersistentModelIndex selectedByPress_;
};
