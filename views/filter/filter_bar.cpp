/*
 * Builds the "Filters" dock with a filter tree as its widget. It answers whether the keyboard
 * focus is in that tree or in any widget inside it.
 */
#include "views/filter/filter_bar.h"

#include "views/filter/filter_tree.h"

#include <QApplication>

CVXFilterBar::CVXFilterBar(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : QDockWidget("Filters", parent), tree_(new CVXFilterTree(document, frame, this)) {
    setObjectName("FilterBar");
    setWidget(tree_);
}

bool CVXFilterBar::TreeHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget in the application at all, the answer is false.
    return focus && (focus == tree_ || tree_->isAncestorOf(focus));
}
