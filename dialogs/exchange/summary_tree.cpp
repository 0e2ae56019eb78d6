/*
 * Builds the QStandardItemModel trees of the summary windows from parsed summaries. Each Show call
 * clears the model and adds one root. The root's text says there is nothing only when the summary
 * was read whole and holds nothing. The entries then hang under that root, each keeping its OID
 * under kOidRole.
 */
#include "dialogs/exchange/summary_tree.h"

#include "dialogs/exchange/exchange_summaries.h"

#include <QStandardItemModel>

namespace summary_tree {
namespace {

QStandardItem* Item(const SummaryEntry& entry, const QList<QIcon>& icons) {
    auto* item = new QStandardItem(QString::fromStdString(entry.name));
    item->setData(entry.oid, kOidRole);
    item->setToolTip(QString::fromStdString(entry.className));
    // With no icons, as for folders, the item gets none; an icon index that is out of range falls
    // back to the first icon.
    if (!icons.isEmpty()) {
        item->setIcon(icons.value(entry.icon, icons.front()));
    }
    return item;
}

void AddEntries(QStandardItem& parent, const std::vector<SummaryEntry>& entries,
                const QList<QIcon>& icons) {
    for (const SummaryEntry& entry : entries) {
        parent.appendRow(Item(entry, icons));
    }
}

// A group node, only when it has something to hold.
void AddGroup(QStandardItem& parent, const char* text, const std::vector<SummaryEntry>& entries,
              const QList<QIcon>& icons) {
    // Empty groups are left out, whereas folders are always added even when they hold no
    // documents.
    if (!entries.empty()) {
        auto* group = new QStandardItem(text);
        AddEntries(*group, entries, icons);
        parent.appendRow(group);
    }
}

QStandardItem* NewRoot(QStandardItemModel& tree, bool nothing, const char* text,
                       const char* nothingText) {
    // Clearing drops the previous tree, so showing a second reply replaces the first instead of
    // adding to it.
    tree.clear();
    auto* root = new QStandardItem(nothing ? nothingText : text);
    tree.appendRow(root);
    return root;
}

} // namespace

void ShowUnreleased(const UnreleasedSummary& summary, const QList<QIcon>& icons,
                    QStandardItemModel& tree) {
    QStandardItem* root =
        NewRoot(tree, summary.complete && !summary.HoldsUnreleased(), kWorkspace, kNoUnreleased);
    for (const SummaryFolder& group : summary.folders) {
        // Folders get no icon; their documents do.
        QStandardItem* folder = Item(group.folder, {});
        AddEntries(*folder, group.documents, icons);
        root->appendRow(folder);
    }
    AddGroup(*root, kUnassigned, summary.unassigned, icons);
    AddGroup(*root, kReleased, summary.released, icons);
}

void ShowUnretrievedFolders(const UnretrievedSummary& summary, QStandardItemModel& tree) {
    QStandardItem* root = NewRoot(tree, summary.complete && summary.folders.empty(),
                                  kUnretrievedFolders, kNoUnretrievedFolders);
    AddEntries(*root, summary.folders, {});
}

void ShowUpdatedDocuments(const UnretrievedSummary& summary, const QList<QIcon>& icons,
                          QStandardItemModel& tree) {
    QStandardItem* root = NewRoot(tree, summary.complete && summary.documents.empty(),
                                  kUpdatedDocuments, kNoUpdatedDocuments);
    AddEntries(*root, summary.documents, icons);
}

} // namespace summary_tree
