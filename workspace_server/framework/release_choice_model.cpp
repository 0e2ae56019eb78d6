/*
 * Builds a two-column check-box tree from exchange entries and reads back which entries stay
 * ticked. The constructor hangs each entry under a top-level group row, which Group finds or
 * creates, keyed by folder title in groups_. Chosen and SetAllChecked walk only the two levels the
 * constructor builds.
 */
#include "workspace_server/framework/release_choice_model.h"

#include "workspace_server/ui/ui_text.h"

namespace workspace_server {
namespace {

// Each name item keeps its entry's OID under this role, and Chosen reads it back from there.
constexpr int kOidRole = Qt::UserRole + 1;

} // namespace

ReleaseChoiceModel::ReleaseChoiceModel(const std::vector<ExchangeEntry>& entries, QObject* parent)
    : QStandardItemModel(0, 2, parent) {
    setHorizontalHeaderLabels({tr("Name"), tr("Class")});
    for (const ExchangeEntry& entry : entries) {
        auto* name = new QStandardItem(ToQString(entry.name));
        name->setData(entry.oid, kOidRole);
        name->setCheckable(true);
        // Every entry starts ticked.
        name->setCheckState(Qt::Checked);
        name->setEditable(false);
        auto* className = new QStandardItem(ToQString(entry.className));
        className->setEditable(false);
        Group(entry.folder)->appendRow({name, className});
    }
}

QStandardItem* ReleaseChoiceModel::Group(const std::string& folder) {
    // Groups are keyed by title, so an entry with no folder and a folder whose name equals the
    // translated "Unassigned" land in the same group.
    const QString title = folder.empty() ? tr("Unassigned") : ToQString(folder);
    if (QStandardItem* known = groups_.value(title)) {
        return known;
    }
    auto* group = new QStandardItem(title);
    groups_.insert(title, group);
    // Group rows are enabled but neither selectable nor checkable.
    group->setFlags(Qt::ItemIsEnabled);
    // An empty cell fills the Class column of the group row.
    auto* filler = new QStandardItem;
    filler->setFlags(Qt::ItemIsEnabled);
    appendRow({group, filler});
    return group;
}

std::vector<std::int32_t> ReleaseChoiceModel::Chosen() const {
    std::vector<std::int32_t> oids;
    for (int row = 0; row < rowCount(); ++row) {
        const QStandardItem* group = item(row);
        // Only column-0 children are read, because those name items hold the check state and the
        // OID.
        for (int child = 0; child < group->rowCount(); ++child) {
            const QStandardItem* entry = group->child(child);
            if (entry->checkState() == Qt::Checked) {
                oids.push_back(entry->data(kOidRole).toInt());
            }
        }
    }
    return oids;
}

void ReleaseChoiceModel::SetAllChecked(bool checked) {
    for (int row = 0; row < rowCount(); ++row) {
        QStandardItem* group = item(row);
        for (int child = 0; child < group->rowCount(); ++child) {
            // Only entries are changed; group rows have no check box.
            group->child(child)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    }
}

} // namespace workspace_server
