#pragma once

#include "views/common/command_table.h"
#include "views/common/explorer_frame.h"

#include <QDockWidget>

class CVXFilterTree;
class CZOVezazuzeDoc;

// The docking pane "Filters" holding the filter tree. Its command table is empty today; the
// frame routes to it as to the folder bar's while the tree has the focus.
class CVXFilterBar : public QDockWidget {
    Q_OBJECT

public:
    CVXFilterBar(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);

    CVXFilterTree& Tree() { return *tree_; }
    CommandTable& Commands() { return commands_; }
    // Whether the tree has the keyboard focus.
    bool TreeHasFocus() const;

private:
    CVXFilterTree* tree_;
    CommandTable commands_;
};
