#pragma once

#include "workspace_server/services/objects/task_list.h"

#include <QDialog>

class QStandardItemModel;
class QTreeView;

namespace workspace_server {

// "Todo List": what the user holds in the workspace, in two groups, "Claimed Objects"
// and "Checked-out Files", each row with the name, class, OID, since when and, for a
// file, its working copy.
class TaskListDialog : public QDialog {
    Q_OBJECT

public:
    enum Column { NameColumn, ClassColumn, OidColumn, SinceColumn, WorkingCopyColumn };

    explicit TaskListDialog(const TaskList& list, QWidget* parent = nullptr);

    QTreeView* Tasks() const { return tasks_; }

private:
    void AddGroup(const QString& title, const std::vector<TaskListEntry>& entries);

    QStandardItemModel* model_ = nullptr;
    QTreeView* tasks_ = nullptr;
};

} // namespace workspace_server
