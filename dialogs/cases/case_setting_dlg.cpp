/*
 * Lets the user order the open workspace's cases and pick which are shown, then stores the choice
 * for the workspace. OnInitDialog reads the cases from a case-list component, merges them with the
 * stored settings, and fills a checkable list whose items carry each case id under kCaseIdRole; if
 * reading fails OK stays disabled. Up and Down move the current item one place. accept reads the
 * list back through Lines, checks that something will be shown, and saves through SaveCaseData.
 */
#include "dialogs/cases/case_setting_dlg.h"

#include "dialogs/common/dialog_units.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/component_registry.h"
#include "platform/ui_host.h"
#include "server/case_components.h"
#include "server/component_names.h"
#include "server/workspace_session.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int kCaseIdRole = Qt::UserRole;

} // namespace

CCaseSettingDlg::CCaseSettingDlg(CWorkspaceSession& session, QWidget* parent)
    : QDialog(parent), session_(session), workspaceName_(session.workspaceName) {
    setWindowTitle("Case Settings");
    caseList_ = new QListWidget(this);
    caseList_->setObjectName("caseOrder");
    showAll_ = new QCheckBox("Show All Cases", this);
    upButton_ = new QPushButton("Up", this);
    downButton_ = new QPushButton("Down", this);
    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    okButton_->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCaseSettingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCaseSettingDlg::reject);
    connect(upButton_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { MoveSelected(1); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Displayed Case Order", this), 0, 0);
    layout->addWidget(caseList_, 1, 0, 3, 1);
    layout->addWidget(upButton_, 1, 1);
    layout->addWidget(downButton_, 2, 1);
    layout->addWidget(showAll_, 4, 0, 1, 2);
    layout->addWidget(buttons, 5, 0, 1, 2);
    resize(DialogUnitsToPixels(*this, 200, 180));
    // Runs after okButton_ exists, because it enables or disables it.
    OnInitDialog();
}

void CCaseSettingDlg::OnInitDialog() {
    const HRESULT hr = RunCommandInScope("IntialiseCaseSettingDlg", [&](VXComException& scope) {
        std::vector<CaseSetting> workspaceCases;
        if (!ParseCaseInformation(workspaceCases)) {
            scope.Raise(VX_HERE, E_FAIL, "The cases of the workspace could not be read");
        }
        const StoredCaseSettings stored = ReadCaseSettings(workspaceName_);
        showAll_->setChecked(stored.showAll);
        // Stored entries first, in their order; a case deleted since is dropped.
        std::vector<bool> listed(workspaceCases.size(), false);
        for (const CaseSetting& entry : stored.entries) {
            const auto found = std::find_if(
                workspaceCases.begin(), workspaceCases.end(),
                [&](const CaseSetting& candidate) { return candidate.id == entry.id; });
            const auto position = found - workspaceCases.begin();
            if (found != workspaceCases.end() && !listed[position]) {
                listed[position] = true;
                AddLine({found->name, found->id, entry.shown});
            }
        }
        // Cases the stored settings do not mention are appended in server order, checked only when
        // Show All is on.
        for (std::size_t position = 0; position < workspaceCases.size(); ++position) {
            if (!listed[position]) {
                AddLine(
                    {workspaceCases[position].name, workspaceCases[position].id, stored.showAll});
            }
        }
    });
    // Saving a list that could not be built would throw the stored order away.
    okButton_->setEnabled(Succeeded(hr));
    // Selecting the first row gives Up and Down a current item to move.
    if (caseList_->count() > 0) {
        caseList_->setCurrentRow(0);
    }
}

bool CCaseSettingDlg::ParseCaseInformation(std::vector<CaseSetting>& cases) {
    auto caseList = platform::CreateComponent<IVXCaseList>(component_names::kCaseList);
    std::int32_t count = 0;
    if (Failed(caseList->Load(session_.CurrentWorkspace())) || Failed(caseList->GetCount(count))) {
        return false;
    }
    // Case-list positions run from 1 to count; any failed lookup abandons the whole read, and
    // OnInitDialog then raises.
    for (std::int32_t position = 1; position <= count; ++position) {
        CaseSetting entry;
        if (Failed(caseList->GetCaseName(position, entry.name)) ||
            Failed(caseList->GetCaseId(position, entry.id))) {
            return false;
        }
        cases.push_back(std::move(entry));
    }
    return true;
}

void CCaseSettingDlg::AddLine(const CaseSetting& line) {
    auto* item = new QListWidgetItem(QString::fromStdString(line.name), caseList_);
    // The id rides on the item so it survives reordering and is read back by Lines.
    item->setData(kCaseIdRole, line.id);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(line.shown ? Qt::Checked : Qt::Unchecked);
}

void CCaseSettingDlg::MoveSelected(int step) {
    const int row = caseList_->currentRow();
    const int target = row + step;
    // A move past either end does nothing: Up on row 0 targets -1.
    if (row < 0 || target < 0 || target >= caseList_->count()) {
        return;
    }
    // takeItem removes the item without deleting it, so the same item, with its check state and
    // id, is reinserted.
    caseList_->insertItem(target, caseList_->takeItem(row));
    caseList_->setCurrentRow(target);
}

std::vector<CaseSetting> CCaseSettingDlg::Lines() const {
    std::vector<CaseSetting> lines;
    for (int row = 0; row < caseList_->count(); ++row) {
        const QListWidgetItem* item = caseList_->item(row);
        // Items are read in their displayed order, which is the order saved.
        lines.push_back({item->text().toStdString(), item->data(kCaseIdRole).toInt(),
                         item->checkState() == Qt::Checked});
    }
    return lines;
}

void CCaseSettingDlg::accept() {
    if (!okButton_->isEnabled()) {
        return; // the list could not be built
    }
    const std::vector<CaseSetting> lines = Lines();
    const bool anyShown =
        std::any_of(lines.begin(), lines.end(), [](const CaseSetting& line) { return line.shown; });
    // With Show All on, having no case checked is allowed.
    if (!showAll_->isChecked() && !anyShown) {
        platform::CurrentUiHost().ShowMessage({"Choose at least one case to show.", "Case Settings",
                                               platform::MessageIcon::Warning,
                                               platform::MessageButtons::Ok});
        return;
    }
    // Only a successful save closes the dialog; otherwise the edited list stays on screen.
    if (SaveCaseData()) {
        QDialog::accept();
    }
}

bool CCaseSettingDlg::SaveCaseData() {
    return Succeeded(RunCommandInScope("CCaseSettingDlg::SaveCaseData", [&](VXComException&) {
        SaveCaseSettings(workspaceName_, showAll_->isChecked(), Lines());
    }));
}
