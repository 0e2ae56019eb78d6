/*
 * Builds the framework's three Qt dialogs. ReleaseChoiceDialog shows a ReleaseChoiceModel in a
 * tree, with the Publish button enabled only while something is chosen. RetrieveSummaryDialog
 * lists the unretrieved folders and documents in two groups. ReleasesDialog lists the hub's
 * releases by descending id with their items as child rows. The second and third use read-only
 * trees built by the helpers below. Each widget is created with the dialog as its parent.
 */
#include "workspace_server/framework/framework_dialogs.h"

#include "workspace_server/framework/release_choice_model.h"
#include "workspace_server/ui/ui_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace workspace_server {
namespace {

QTreeWidget* ReadOnlyTree(const QStringList& headers, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderLabels(headers);
    tree->setUniformRowHeights(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}

// Expanding before resizing lets the widths take child rows into account.
void FitColumns(QTreeWidget& tree) {
    tree.expandAll();
    for (int column = 0; column < tree.columnCount(); ++column) {
        tree.resizeColumnToContents(column);
    }
}

// The title's %1 becomes the entry count; for example, "Folders to Retrieve (%1)" with 3 entries
// reads "Folders to Retrieve (3)". Each entry becomes a child row with its name and class.
QTreeWidgetItem* Group(QTreeWidget& tree, const QString& title,
                       const std::vector<ExchangeEntry>& entries) {
    auto* group = new QTreeWidgetItem(&tree, {title.arg(entries.size())});
    for (const ExchangeEntry& entry : entries) {
        new QTreeWidgetItem(group, {ToQString(entry.name), ToQString(entry.className)});
    }
    return group;
}

} // namespace

// The dialog keeps a reference to the model, so the model must outlive it; Choose declares the
// model before the dialog.
ReleaseChoiceDialog::ReleaseChoiceDialog(const QString& title, ReleaseChoiceModel& model,
                                         QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Ticked items are released together, as one release:"), this);
    layout->addWidget(label);
    entries_ = new QTreeView(this);
    entries_->setModel(&model_);
    entries_->setUniformRowHeights(true);
    entries_->expandAll();
    entries_->header()->setSectionResizeMode(ReleaseChoiceModel::NameColumn, QHeaderView::Stretch);
    // The buddy makes the label's mnemonic move focus to the tree.
    label->setBuddy(entries_);
    layout->addWidget(entries_, 1);
    auto* buttons = new QDialogButtonBox(this);
    auto* all = buttons->addButton(tr("Select &All"), QDialogButtonBox::ActionRole);
    auto* none = buttons->addButton(tr("C&lear All"), QDialogButtonBox::ActionRole);
    // With the accept role, Publish emits accepted, which closes the dialog as accepted.
    publish_ = buttons->addButton(tr("&Publish"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    publish_->setDefault(true);
    layout->addWidget(buttons);
    connect(all, &QPushButton::clicked, this, [this] { model_.SetAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { model_.SetAllChecked(false); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each change to an item, such as ticking a box, re-evaluates Publish, and the call below sets
    // its first state.
    connect(&model_, &QStandardItemModel::itemChanged, this, &ReleaseChoiceDialog::UpdatePublish);
    UpdatePublish();
    resize(560, 420);
}

// Recomputes the chosen entries on every change, so Publish is disabled whenever nothing is
// ticked.
void ReleaseChoiceDialog::UpdatePublish() {
    publish_->setEnabled(!model_.Chosen().empty());
}

RetrieveSummaryDialog::RetrieveSummaryDialog(const UnretrievedSummary& summary, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Retrieve"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Released by other disciplines since the last retrieval:"), this);
    layout->addWidget(label);
    tree_ = ReadOnlyTree({tr("Name"), tr("Class")}, this);
    Group(*tree_, tr("Folders to Retrieve (%1)"), summary.folders);
    Group(*tree_, tr("Released Documents (%1)"), summary.documents);
    FitColumns(*tree_);
    label->setBuddy(tree_);
    layout->addWidget(tree_, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* retrieve = buttons->addButton(tr("&Retrieve"), QDialogButtonBox::AcceptRole);
    retrieve->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 400);
}

ReleasesDialog::ReleasesDialog(const std::vector<HubRelease>& releases, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Released Data"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(releases.empty() ? tr("The hub holds no &releases yet.")
                                              : tr("The &releases the hub holds, newest first:"),
                             this);
    layout->addWidget(label);
    tree_ = ReadOnlyTree(
        {tr("Release"), tr("Discipline"), tr("Workspace"), tr("Released By"), tr("Released At")},
        this);
    // Sorts a copy by descending release id and leaves the caller's list untouched.
    std::vector<HubRelease> newestFirst = releases;
    std::sort(newestFirst.begin(), newestFirst.end(),
              [](const HubRelease& a, const HubRelease& b) { return a.id > b.id; });
    for (const HubRelease& release : newestFirst) {
        // The first column is singular or plural by item count: "Release 7 (1 item)" or "Release 7
        // (3 items)".
        auto* row = new QTreeWidgetItem(
            tree_, {release.items.size() == 1
                        ? tr("Release %1 (1 item)").arg(release.id)
                        : tr("Release %1 (%2 items)").arg(release.id).arg(release.items.size()),
                    ToQString(release.discipline), ToQString(release.workspace),
                    ToQString(release.releasedBy), ToQString(release.releasedAt)});
        for (const ExchangeEntry& item : release.items) {
            new QTreeWidgetItem(row, {ToQString(item.name), ToQString(item.className)});
        }
    }
    FitColumns(*tree_);
    // Columns are fitted while the rows are expanded, then collapsed, so the widths still fit the
    // hidden item rows.
    tree_->collapseAll();
    label->setBuddy(tree_);
    layout->addWidget(tree_, 1);
    // The Close button has the reject role, so rejected is the only signal needed to close the
    // dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 440);
}

} // namespace workspace_server
