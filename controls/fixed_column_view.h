#pragma once

#include <QTreeView>

class CTreeList;
class QMouseEvent;

// An overlay over the left edge of a tree list that shows only its first column, so
// that column stays in place while the list's other columns scroll sideways. It shares
// the list's model and selection and follows its vertical scrolling; the mouse over it
// (clicks, drags) goes to the list.
class CFixedColumnView : public QTreeView {
    Q_OBJECT
public:
    explicit CFixedColumnView(CTreeList& list);

    // Covers the first column of the list again (after a resize or a column change).
    void UpdatePlacement();

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void HideOtherColumns();
    void ForwardToList(const QMouseEvent& event);

    CTreeList& list;
};
