#include "workspace_server/ui/task_list_dialog.h"

#include "workspace_server/ui/ui_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace workspace_server {

TaskListDialog::TaskListDialog(const TaskList& list, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Todo List"));
    auto* layout = new QVBoxLayout(this);

    // The summary wording changes only when both lists are empty; both groups are still added,
    // each titled with a count of 0.
    const bool empty = list.claimedObjects.empty() && list.checkedOutFiles.empty();
    auto* summary = new QLabel(empty ? tr("You hold no claimed objects and no checked-out files "
                                          "in this workspace.")
                                     : tr("The objects you have claimed and the files you have "
                                          "checked out in this workspace."),
                               this);
    summary->setObjectName("summary");
    summary->setWordWrap(true);
    layout->addWidget(summary);

    model_ = new QStandardItemModel(0, 5, this);
    model_->setHorizontalHeaderLabels(
        {tr("Name"), tr("Class"), tr("OID"), tr("Since (UTC)"), tr("Working Copy")});
    // The call order fixes the top-level rows: claimed objects are row 0 and checked-out files are
    // row 1.
    AddGroup(tr("Claimed Objects (%1)").arg(list.claimedObjects.size()), list.claimedObjects);
    AddGroup(tr("Checked-out Files (%1)").arg(list.checkedOutFiles.size()), list.checkedOutFiles);

    tasks_ = new QTreeView(this);
    tasks_->setObjectName("tasks");
    tasks_->setModel(model_);
    tasks_->setUniformRowHeights(true);
    tasks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tasks_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Top-level rows are only group headers, so each title spans all five columns; child rows keep
    // separate cells.
    for (int row = 0; row < model_->rowCount(); ++row) {
        tasks_->setFirstColumnSpanned(row, {}, true);
    }
    // Expanding before sizing lets the column widths account for the entry cells, not just the
    // group titles.
    tasks_->expandAll();
    for (int column = 0; column < model_->columnCount(); ++column) {
        tasks_->resizeColumnToContents(column);
    }
    layout->addWidget(tasks_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(720, 420);
}

void TaskListDialog::AddGroup(const QString& title, const std::vector<TaskListEntry>& entries) {
    auto* group = new QStandardItem(title);
    // A group header is enabled but not selectable, so the single selection can only land on an
    // entry cell.
    group->setFlags(Qt::ItemIsEnabled);
    for (const TaskListEntry& entry : entries) {
        QList<QStandardItem*> row;
        // The cell order must match the Column enum, from NameColumn to WorkingCopyColumn; the OID
        // is written as a plain decimal number.
        for (const QString& text :
             {ToQString(entry.name), ToQString(entry.classDisplayName), QString::number(entry.oid),
              ToQString(entry.since), ToQString(entry.workingCopy)}) {
            auto* cell = new QStandardItem(text);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            row.append(cell);
        }
        group->appendRow(row);
    }
    model_->appendRow(group);
}

} // namespace workspace_server
