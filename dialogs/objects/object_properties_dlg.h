#pragma once

#include "server/workspace.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class CVXCSecurityCtrl;
class IVXSecurity;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// "Object Properties": the object's general properties as the server lists them ("General")
// and its security settings ("Security"). The security object is created when the dialog
// opens and handed to the security control on the first visit of its tab; OK applies what
// was changed there, Cancel nothing. Without a security object (the component is missing,
// or reading the object failed) the dialog still shows the properties and OK applies nothing.
class CObjectPropertiesDlg : public QDialog {
    Q_OBJECT

public:
    CObjectPropertiesDlg(const WorkspacePtr& workspace, std::int32_t oid,
                         const std::string& propertiesReply, QWidget* parent = nullptr);
    ~CObjectPropertiesDlg() override;

    QTabWidget* Tabs() const { return tabs_; }
    QTreeWidget* PropertyList() const { return list_; }
    CVXCSecurityCtrl* SecurityCtrl() const { return securityCtrl_; }
    QPushButton* OkButton() const { return okButton_; }
    bool HasSecurity() const { return security_ != nullptr; }
    // Whether the security control has been given the security object.
    bool IsSecurityAttached() const { return securityAttached_; }

    // OK: applies the security changes; a failure is reported and the dialog stays open,
    // so that nothing the user set is lost.
    void accept() override;

private:
    void OnInitDialog(const WorkspacePtr& workspace, std::int32_t oid,
                      const std::string& propertiesReply);
    void CreateSecurity(const WorkspacePtr& workspace, std::int32_t oid);
    void FillList(const std::string& propertiesReply);
    void OnTabChanged(int index);

    QTabWidget* tabs_ = nullptr;
    QTreeWidget* list_ = nullptr;
    CVXCSecurityCtrl* securityCtrl_ = nullptr;
    QPushButton* okButton_ = nullptr;
    std::shared_ptr<IVXSecurity> security_;
    bool securityAttached_ = false;
};
