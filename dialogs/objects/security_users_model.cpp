/*
 * Lists a security object's users as checkable rows. Load reads every user into a local vector and
 * swaps it in under a model reset only after all reads succeeded. SetEditable switches
 * checkability with a reset so that views read the flags again. setData writes a check to the
 * security object first and changes the row only when that call succeeded.
 */
#include "dialogs/objects/security_users_model.h"

#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/com_error.h"
#include "server/security_components.h"

CSecurityUsersModel::CSecurityUsersModel(QObject* parent) : QAbstractListModel(parent) {}

void CSecurityUsersModel::Load(std::shared_ptr<IVXSecurity> security) {
    // Built apart from rows_, so a throw partway through the reads leaves the shown rows and
    // security_ as they were.
    std::vector<Row> rows;
    std::int32_t count = 0;
    // Null gives a count of zero, so the loop adds nothing and the model ends up empty.
    if (security) {
        platform::ThrowIfFailed(security->GetUserCount(count));
    }
    for (std::int32_t index = 0; index < count; ++index) {
        std::string user;
        bool mayWrite = false;
        platform::ThrowIfFailed(security->GetUser(index, user, mayWrite));
        rows.push_back({QString::fromStdString(user), mayWrite});
    }
    beginResetModel();
    security_ = std::move(security);
    rows_ = std::move(rows);
    endResetModel();
}

void CSecurityUsersModel::SetEditable(bool editable) {
    // The model is reset only on a real change.
    if (editable_ != editable) {
        beginResetModel();
        editable_ = editable;
        endResetModel();
    }
}

int CSecurityUsersModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CSecurityUsersModel::data(const QModelIndex& index, int role) const {
    // A row outside the vector gives an empty value.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.user;
    case Qt::CheckStateRole:
        return row.mayWrite ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

Qt::ItemFlags CSecurityUsersModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    // Rows become checkable only while editable. Otherwise the check box still shows, from
    // CheckStateRole, but cannot be clicked.
    if (index.isValid() && editable_) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool CSecurityUsersModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || !editable_ || !security_) {
        return false;
    }
    Row& row = rows_[static_cast<std::size_t>(index.row())];
    // Any value other than Qt::Checked, including Qt::PartiallyChecked, counts as not allowed to
    // write.
    const bool mayWrite = value.toInt() == Qt::Checked;
    const HRESULT hr = RunCommandInScope("CVXCSecurityCtrl::OnUserChecked", [&](VXComException&) {
        platform::ThrowIfFailed(security_->SetMayWrite(row.user.toStdString(), mayWrite));
    });
    if (Failed(hr)) {
        return false;
    }
    row.mayWrite = mayWrite;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}
