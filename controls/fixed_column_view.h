#pragma once

#include <QTreeView>

class CTreeList;

// An overlay over the left edge of a tree list that shows only its first column, so
// that column stays in place while the list's other columns scroll sideways. It shares
// the list's model and selection and follows its vertical scrolling; clicks on it go to
// the list.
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

    CTreeList& list;
};
