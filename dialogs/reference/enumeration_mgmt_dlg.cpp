/*
 * Builds the Enumeration Management dialog: a combo box of the open enumerations, each item
 * holding its enumeration XML as item data, and a list of the chosen enumeration's options. The
 * open enumerations are fetched once at construction; choosing another one re-parses the XML
 * stored on its item without asking the server. Add and Remove/Replace send each change to the
 * server at once, and the reply, the enumeration's new XML, replaces both the option list and the
 * stored item data. Buttons enable from the option selection, the modify right and each option's
 * extension flag.
 */
#include "dialogs/reference/enumeration_mgmt_dlg.h"

#include "dialogs/reference/enumeration_reply.h"
#include "dialogs/common/dialog_handler.h"
#include "dialogs/reference/remove_replace_dlg.h"
#include "dialogs/reference/text_prompt_dlg.h"
#include "dialogs/reference/usage_results_dlg.h"
#include "foundation/com_exception.h"
#include "platform/com_error.h"
#include "platform/ui_host.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

CEnumerationMgmtDlg::CEnumerationMgmtDlg(WorkspacePtr workspace,
                                         std::shared_ptr<IVXEnumerationServices> services,
                                         QWidget* parent)
    : QDialog(parent), workspace_(std::move(workspace)), services_(std::move(services)) {
    // The controls must exist before LoadOpenEnumerations fills them.
    BuildControls();
    LoadOpenEnumerations();
}

void CEnumerationMgmtDlg::BuildControls() {
    setWindowTitle("Enumeration Management");
    enumerations_ = new QComboBox(this);
    optionModel_ = new QStandardItemModel(this);
    options_ = new QListView(this);
    options_->setModel(optionModel_);
    options_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    add_ = new QPushButton("&Add", this);
    showUsage_ = new QPushButton("Show &Usage", this);
    removeReplace_ = new QPushButton("&Remove/Replace", this);
    close_ = new QPushButton("&Close", this);
    auto* group = new QGroupBox("Open Enumerations", this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(enumerations_);
    groupLayout->addWidget(options_);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add_, showUsage_, removeReplace_}) {
        // With auto-default off, Enter does not press these buttons when they have focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    connect(add_, &QPushButton::clicked, this, &CEnumerationMgmtDlg::OnAdd);
    connect(showUsage_, &QPushButton::clicked, this, &CEnumerationMgmtDlg::OnBnClickedBtnShowUsage);
    connect(removeReplace_, &QPushButton::clicked, this,
            &CEnumerationMgmtDlg::OnBnClickedBtnRemoveReplace);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Re-parses the XML stored on the chosen item; a parse failure is raised in the handler's
    // scope.
    connect(enumerations_, &QComboBox::currentIndexChanged, this, [this](int index) {
        RunDialogHandler(
            "CEnumerationMgmtDlg::OnSelchangeEnumerations", [&](VXComException& scope) {
                FillOptions(enumerations_->itemData(index).toString().toStdString(), scope);
            });
    });
    connect(options_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CEnumerationMgmtDlg::UpdateOptionButtons);
    resize(460, 340);
}

void CEnumerationMgmtDlg::LoadOpenEnumerations() {
    RunDialogHandler("CEnumerationMgmtDlg::ParseOpenEnumerationXML", [&](VXComException& scope) {
        platform::WaitCursor wait;
        std::string reply;
        platform::ThrowIfFailed(services_->GetOpenEnumerations(workspace_, "", reply));
        OpenEnumerationsReply parsed = enumeration_reply::ParseOpenEnumerations(reply, scope);
        modifyEnumerations_ = parsed.modifyEnumerations;
        // Blocks currentIndexChanged while items are added and the first is selected, so
        // FillOptions is not run per item; the first enumeration is filled explicitly below in the
        // same scope.
        const QSignalBlocker quiet(enumerations_);
        for (const OpenEnumeration& enumeration : parsed.enumerations) {
            enumerations_->addItem(QString::fromStdString(enumeration.name),
                                   QString::fromStdString(enumeration.xml));
        }
        if (enumerations_->count() > 0) {
            enumerations_->setCurrentIndex(0);
            FillOptions(parsed.enumerations.front().xml, scope);
        }
    });
    // Runs outside the handler, so the buttons are set even when loading failed;
    // modifyEnumerations_ then keeps its false default.
    add_->setEnabled(modifyEnumerations_);
    UpdateOptionButtons();
}

void CEnumerationMgmtDlg::FillOptions(const std::string& enumerationXml, VXComException& scope) {
    // Parsed before the list is emptied, so a bad reply leaves the list as it was.
    std::vector<EnumerationOption> options = enumeration_reply::ParseOptions(enumerationXml, scope);
    optionModel_->clear();
    for (const EnumerationOption& option : options) {
        auto* item = new QStandardItem(QString::fromStdString(option.text));
        // Stored as 1 or 0 under kIsExtensionRole; UpdateOptionButtons compares it with 1.
        item->setData(option.isExtension ? 1 : 0, kIsExtensionRole);
        optionModel_->appendRow(item);
    }
    UpdateOptionButtons();
}

void CEnumerationMgmtDlg::TakeEnumeration(const std::string& enumerationXml,
                                          VXComException& scope) {
    // FillOptions runs first, so a reply that fails to parse leaves the item's stored XML
    // unchanged too; storing it means switching away and back shows the new options.
    FillOptions(enumerationXml, scope);
    enumerations_->setItemData(enumerations_->currentIndex(),
                               QString::fromStdString(enumerationXml));
}

void CEnumerationMgmtDlg::UpdateOptionButtons() {
    QModelIndexList selected = options_->selectionModel()->selectedIndexes();
    showUsage_->setEnabled(!selected.isEmpty());
    // Only options flagged as extensions can be removed or replaced, and only with the modify
    // right; any selected option can show its usage.
    removeReplace_->setEnabled(!selected.isEmpty() && modifyEnumerations_ &&
                               selected.front().data(kIsExtensionRole).toInt() == 1);
}

std::string CEnumerationMgmtDlg::SelectedEnumeration() const {
    // The combo text is the enumeration's Name attribute, which the server calls take.
    return enumerations_->currentText().toStdString();
}

std::string CEnumerationMgmtDlg::SelectedOption() const {
    QModelIndexList selected = options_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? std::string() : selected.front().data().toString().toStdString();
}

void CEnumerationMgmtDlg::OnAdd() {
    TextPromptDlg prompt("Create New Enumeration Option", "Enter a new option name", this);
    // Nothing is sent for a cancelled prompt or an empty name.
    if (prompt.exec() != QDialog::Accepted || prompt.Text().empty()) {
        return;
    }
    RunDialogHandler("CreateNewEnumerationOption", [&](VXComException& scope) {
        platform::WaitCursor wait;
        std::string reply;
        platform::ThrowIfFailed(services_->CreateNewEnumerationOption(
            workspace_, SelectedEnumeration(), prompt.Text(), reply));
        TakeEnumeration(reply, scope);
    });
}

void CEnumerationMgmtDlg::OnBnClickedBtnShowUsage() {
    const std::string option = SelectedOption();
    std::string report;
    HRESULT hr = RunDialogHandler(
        "CEnumerationMgmtDlg::OnBnClickedBtnShowUsage", [&](VXComException& scope) {
            platform::WaitCursor wait;
            std::string reply;
            platform::ThrowIfFailed(
                services_->EnumerationUsage(workspace_, SelectedEnumeration(), option, reply));
            report = enumeration_reply::UsageReport(reply, option, scope);
        });
    if (Succeeded(hr)) {
        CUsageResultsDlg(workspace_, report, this).exec();
    }
}

void CEnumerationMgmtDlg::OnBnClickedBtnRemoveReplace() {
    QModelIndexList selected = options_->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return;
    }
    const std::string option = SelectedOption();
    std::vector<std::string> others;
    // The replacements offered are every non-empty option except the selected row: with options A,
    // B, C and B selected, others is A, C.
    for (int row = 0; row < optionModel_->rowCount(); ++row) {
        std::string text = optionModel_->item(row)->text().toStdString();
        if (row != selected.front().row() && !text.empty()) {
            others.push_back(text);
        }
    }
    CRemoveReplaceDlg choice(option, others, this);
    if (choice.exec() != QDialog::Accepted) {
        return;
    }
    RunDialogHandler(
        "CEnumerationMgmtDlg::OnBnClickedBtnRemoveReplace", [&](VXComException& scope) {
            platform::WaitCursor wait;
            std::string reply;
            platform::ThrowIfFailed(services_->RemoveReplaceEnumerationOption(
                workspace_, SelectedEnumeration(), option, choice.Replacement(), reply));
            TakeEnumeration(reply, scope);
        });
}
