/*
 * Shows the latest change from a history reply in four labels on the History View page, and passes
 * clicks on "&History..." on as HistoryRequested, leaving the full list to whoever handles that
 * signal.
 */
#include "dialogs/attributes/attrib_hist_view_dlg.h"

#include "dialogs/attributes/attribute_history_reply.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAttribHistViewDlg::CAttribHistViewDlg(const std::string& historyReply, QWidget* parent)
    : QWidget(parent) {
    auto* group = new QGroupBox("Last Modified information", this);
    auto* form = new QFormLayout(group);
    user_ = new QLabel(group);
    application_ = new QLabel(group);
    computer_ = new QLabel(group);
    time_ = new QLabel(group);
    form->addRow("User", user_);
    form->addRow("Application", application_);
    form->addRow("Computer", computer_);
    form->addRow("Time", time_);
    historyButton_ = new QPushButton("&History...", this);
    connect(historyButton_, &QPushButton::clicked, this, &CAttribHistViewDlg::HistoryRequested);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(historyButton_, 0, Qt::AlignRight);
    layout->addStretch();
    PopulateHistory(historyReply);
}

void CAttribHistViewDlg::PopulateHistory(const std::string& historyReply) {
    const std::vector<AttributeChange> changes = ReadAttributeHistory(historyReply);
    // An empty list, whether the reply had no entries or could not be read, shows the unavailable
    // text and clears the other three labels, so a repeated call leaves no earlier values behind.
    if (changes.empty()) {
        user_->setText(kAttributeHistoryUnavailable);
        for (QLabel* text : {application_, computer_, time_}) {
            text->clear();
        }
        return;
    }
    // The first entry in reply order is the one shown.
    const AttributeChange& latest = changes.front();
    user_->setText(QString::fromStdString(latest.user));
    application_->setText(QString::fromStdString(latest.application));
    computer_->setText(QString::fromStdString(latest.computer));
    time_->setText(QString::fromStdString(latest.dateTime));
}
