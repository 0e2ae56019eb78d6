#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QTreeView>

class CTreeList;
class QContextMenuEvent;
class QMouseEvent;

// An overlay over the left edge of a tree list that shows only its first column, so
// that column stays in place while the list's other columns scroll sideways. It shares
// the list's model and selection and follows its vertical scrolling; the mouse over it
// (clicks, drags, its context menu) goes to the list.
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
    QPointF InList(const QPointF& position, const QPointF& globalPosition) const;
    void ForwardToList(const QMouseEvent& event);
    void ForwardToList(const QContextMenuEvent& event);
    // The window system makes no double click of two presses on the overlay once the
    // first has given the list the focus: the overlay tells them itself.
    void ForwardPress(const QMouseEvent& event);
    bool IsSecondClick(const QMouseEvent& event) const;

    CTreeList& list;
    QElapsedTimer lastPress;
    QPointF lastPressAt;
    bool doubleClickSent = false; // one made of a press: a real one that follows is dropped
};
