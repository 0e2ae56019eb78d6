#pragma once

#include "workspace_server/framework/framework_replies.h"

#include <QDialog>

class QPushButton;
class QTreeView;
class QTreeWidget;

namespace workspace_server {

class ReleaseChoiceModel;

// The choice of what to release: the entries ticked go out as one release.
class ReleaseChoiceDialog : public QDialog {
    Q_OBJECT

public:
    ReleaseChoiceDialog(const QString& title, ReleaseChoiceModel& model, QWidget* parent = nullptr);

    QTreeView* Entries() const { return entries_; }
    QPushButton* PublishButton() const { return publish_; }

private:
    void UpdatePublish();

    ReleaseChoiceModel& model_;
    QTreeView* entries_ = nullptr;
    QPushButton* publish_ = nullptr;
};

// What others released since the last retrieval, before it is retrieved.
class RetrieveSummaryDialog : public QDialog {
    Q_OBJECT

public:
    explicit RetrieveSummaryDialog(const UnretrievedSummary& summary, QWidget* parent = nullptr);

    QTreeWidget* Summary() const { return tree_; }

private:
    QTreeWidget* tree_ = nullptr;
};

// The hub's releases, newest first: who released what, from which discipline, when.
class ReleasesDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReleasesDialog(const std::vector<HubRelease>& releases, QWidget* parent = nullptr);

    QTreeWidget* Releases() const { return tree_; }

private:
    QTreeWidget* tree_ = nullptr;
};

} // namespace workspace_server
