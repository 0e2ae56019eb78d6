#pragma once

#include <QAbstractListModel>
#include <memory>
#include <vector>

class IVXSecurity;

// The users a security object offers, one row each, checked while they may change the
// object. Checking a row hands the change to the security object, which keeps it until the
// dialog applies it. Rows can be checked only while the model is editable (the user may
// change the settings).
class CSecurityUsersModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit CSecurityUsersModel(QObject* parent = nullptr);

    // Reads the users of the security object (none for null); a failing call is thrown as
    // the standard component error and leaves the model as it was.
    void Load(std::shared_ptr<IVXSecurity> security);
    void SetEditable(bool editable);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A refused change is reported to the user and leaves the row as it was.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Row {
        QString user;
        bool mayWrite = false;
    };

    std::shared_ptr<IVXSecurity> security_;
    std::vector<Row> rows_;
    bool editable_ = false;
};
