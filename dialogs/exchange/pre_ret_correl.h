#pragma once

#include "dialogs/exchange/exchange_context.h"
#include "dialogs/exchange/retrieve_correlation.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CRetrieveItemsModel;
class CTargetChoicesModel;
class QListView;
class QPushButton;
class QTreeView;

// "Choose Objects for Retrieve to Update": before a folder is retrieved, the user decides
// which existing object each retrievable item updates, or that it creates a new one.
class CPreRetCorrel : public QDialog {
    Q_OBJECT

public:
    CPreRetCorrel(ExchangeContext context, std::int32_t folderOid, QWidget* parent = nullptr);

    QTreeView* Items() const { return items_; }
    QListView* Targets() const { return targets_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    CRetrieveItemsModel& ItemsModel() const { return *itemsModel_; }
    CTargetChoicesModel& ChoicesModel() const { return *choicesModel_; }

    // After OK: the items' OIDs and their targets' OIDs, as the folder's retrieve takes them;
    // empty before, and after Cancel.
    const std::vector<std::string>& Correlation() const { return correlation_; }
    // The damaged release packages the reply named; the caller asks the user about them.
    const std::vector<DamagedRelease>& DamagedReleases() const;

    // Shows `reply` as opening shows the server's: the same handler, the same reporting.
    void ShowReply(const std::string& reply);
    void accept() override;

private:
    void BuildControls();
    void OnInitDialog(const std::function<std::string()>& reply);
    void ParseUnretrievedDataXML(const std::string& reply, CRetrieveCorrelation& correlation);
    void OnItemChanged(const QModelIndex& current);
    void OnTargetChanged(const QModelIndex& current);

    ExchangeContext context_;
    std::int32_t folderOid_ = 0;
    std::vector<std::string> correlation_;
    CRetrieveItemsModel* itemsModel_ = nullptr;
    CTargetChoicesModel* choicesModel_ = nullptr;
    QTreeView* items_ = nullptr;
    QListView* targets_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
