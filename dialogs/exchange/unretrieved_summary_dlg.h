#pragma once

#include "dialogs/exchange/exchange_context.h"
#include "dialogs/exchange/exchange_summaries.h"

#include <QDialog>
#include <functional>
#include <string>

class QPushButton;
class QStandardItemModel;
class QTreeView;

// "Unretrieved Data Summary": the folders with releases not yet retrieved, and the existing
// documents other disciplines released since the last retrieval.
class CMFCUnRetDialog : public QDialog {
    Q_OBJECT

public:
    explicit CMFCUnRetDialog(ExchangeContext context, QWidget* parent = nullptr);

    QTreeView* FolderTree() const { return folderTree_; }
    QTreeView* DocumentTree() const { return documentTree_; }
    QPushButton* OkButton() const { return ok_; }
    const UnretrievedSummary& Summary() const { return summary_; }

    // Shows `reply` as opening shows the server's: the same handler, the same reporting.
    void ShowReply(const std::string& reply);

private:
    void BuildControls();
    void OnInitDialog(const std::function<std::string()>& reply);
    void ParseUnretrievedDataXML(const std::string& reply);

    ExchangeContext context_;
    UnretrievedSummary summary_;
    QStandardItemModel* folderModel_ = nullptr;
    QStandardItemModel* documentModel_ = nullptr;
    QTreeView* folderTree_ = nullptr;
    QTreeView* documentTree_ = nullptr;
    QPushButton* ok_ = nullptr;
};
