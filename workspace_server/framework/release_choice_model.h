#pragma once

#include "workspace_server/framework/framework_replies.h"

#include <QHash>
#include <QStandardItemModel>
#include <vector>

namespace workspace_server {

// What the user may release, as a tree of check boxes: one group per folder (those outside
// any folder under "Unassigned"), each entry with its name and class, all ticked at first.
class ReleaseChoiceModel : public QStandardItemModel {
    Q_OBJECT

public:
    enum Column { NameColumn, ClassColumn };

    explicit ReleaseChoiceModel(const std::vector<ExchangeEntry>& entries,
                                QObject* parent = nullptr);

    // The ticked entries' OIDs, in list order.
    std::vector<std::int32_t> Chosen() const;
    void SetAllChecked(bool checked);

private:
    QStandardItem* Group(const std::string& folder);

    QHash<QString, QStandardItem*> groups_; // by title
};

} // namespace workspace_server
