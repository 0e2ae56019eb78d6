#pragma once

#include "dialogs/exchange/exchange_context.h"
#include "dialogs/exchange/exchange_summaries.h"

#include <QDialog>
#include <functional>
#include <string>

class QPushButton;
class QStandardItemModel;
class QTreeView;

// "Unreleased Document Summary": the workspace's documents not yet released, by folder, and
// those released already.
class CMFCUnRelDialog : public QDialog {
    Q_OBJECT

public:
    explicit CMFCUnRelDialog(ExchangeContext context, QWidget* parent = nullptr);

    QTreeView* Tree() const { return tree_; }
    QPushButton* OkButton() const { return ok_; }
    const UnreleasedSummary& Summary() const { return summary_; }

    // Shows `reply` as opening shows the server's: the same handler, the same reporting.
    void ShowReply(const std::string& reply);

private:
    void BuildControls();
    void OnInitDialog(const std::function<std::string()>& reply);
    void ParseUnreleasedDataXML(const std::string& reply);

    ExchangeContext context_;
    UnreleasedSummary summary_;
    QStandardItemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QPushButton* ok_ = nullptr;
};
