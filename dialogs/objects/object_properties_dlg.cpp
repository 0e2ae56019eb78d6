/*
 * Builds a tabbed dialog with an object's properties from an XML reply and an editor for its
 * security. The constructor creates the widgets and calls OnInitDialog, which creates the security
 * object first, then adds both tabs and fills the list, and only then listens for tab changes. The
 * security control receives the object in OnTabChanged, once. accept asks the security object
 * whether anything changed, applies it, and keeps the dialog open if that fails.
 */
#include "dialogs/objects/object_properties_dlg.h"

#include "dialogs/common/dialog_units.h"
#include "dialogs/objects/security_ctrl.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/com_error.h"
#include "platform/component_registry.h"
#include "platform/variant.h"
#include "platform/xml.h"
#include "server/component_names.h"
#include "server/security_components.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <pugixml.hpp>

namespace {

constexpr int kGeneralTab = 0;
constexpr int kSecurityTab = 1;
constexpr int kPropertyColumnWidth = 100;

} // namespace

CObjectPropertiesDlg::CObjectPropertiesDlg(const WorkspacePtr& workspace, std::int32_t oid,
                                           const std::string& propertiesReply, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Object Properties"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("tabs");
    // The list and the security control have no parent yet; addTab hands them to the tab widget.
    list_ = new QTreeWidget;
    list_->setObjectName("properties");
    securityCtrl_ = new CVXCSecurityCtrl;
    securityCtrl_->setObjectName("security");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    // 260 by 220 dialog units, so the size follows the dialog font.
    resize(DialogUnitsToPixels(*this, 260, 220));
    OnInitDialog(workspace, oid, propertiesReply);
}

CObjectPropertiesDlg::~CObjectPropertiesDlg() = default;

void CObjectPropertiesDlg::OnInitDialog(const WorkspacePtr& workspace, std::int32_t oid,
                                        const std::string& propertiesReply) {
    CreateSecurity(workspace, oid);
    tabs_->addTab(list_, tr("General"));
    tabs_->addTab(securityCtrl_, tr("Security"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Property"), tr("Value")});
    list_->setColumnWidth(0, kPropertyColumnWidth);
    list_->setRootIsDecorated(false);
    FillList(propertiesReply);
    tabs_->setCurrentIndex(kGeneralTab);
    // Connected last, so the currentChanged emitted while the first tab is added and selected does
    // not attach the security object.
    connect(tabs_, &QTabWidget::currentChanged, this, &CObjectPropertiesDlg::OnTabChanged);
}

// A server without the security component gives a dialog without security settings; a
// security object that cannot read the object is reported and dropped.
void CObjectPropertiesDlg::CreateSecurity(const WorkspacePtr& workspace, std::int32_t oid) {
    std::shared_ptr<IVXSecurity> security;
    if (Failed(platform::ComponentRegistry::Instance().CreateInstance(component_names::kSecurity,
                                                                      security))) {
        return;
    }
    // SetWorkspace must come before SetObject. If either fails, the local object is discarded and
    // security_ stays null.
    const HRESULT hr =
        RunCommandInScope("CObjectPropertiesDlg::OnInitDialog", [&](VXComException&) {
            platform::ThrowIfFailed(security->SetWorkspace(workspace));
            platform::ThrowIfFailed(security->SetObject(platform::Variant(oid)));
        });
    if (Succeeded(hr)) {
        security_ = std::move(security);
    }
}

void CObjectPropertiesDlg::FillList(const std::string& propertiesReply) {
    pugi::xml_document document;
    // A reply that does not load leaves the General tab empty.
    if (!platform::LoadXml(propertiesReply, document)) {
        return;
    }
    // Only element children of the root become rows; comments and text between them are skipped. A
    // missing Name or Value attribute shows as an empty cell, since pugixml gives an empty string
    // for it.
    for (pugi::xml_node property : document.document_element().children()) {
        if (property.type() == pugi::node_element) {
            new QTreeWidgetItem(list_, {QString::fromUtf8(property.attribute("Name").value()),
                                        QString::fromUtf8(property.attribute("Value").value())});
        }
    }
}

void CObjectPropertiesDlg::OnTabChanged(int index) {
    // The flag makes the hand-over happen once, so later visits keep what the control shows,
    // including unapplied edits. A null security_ is handed over too, and the control then shows
    // that the settings are not available.
    if (index == kSecurityTab && !securityAttached_) {
        securityAttached_ = true;
        securityCtrl_->SetSecurity(security_);
    }
}

void CObjectPropertiesDlg::accept() {
    // Without a security object, OK just closes.
    if (security_) {
        const HRESULT hr = RunCommandInScope("CObjectPropertiesDlg::OnOK", [&](VXComException&) {
            bool changed = false;
            platform::ThrowIfFailed(security_->IsChanged(changed));
            // ApplyChanges runs only when IsChanged says so, so an untouched Security tab costs a
            // single call.
            if (changed) {
                platform::ThrowIfFailed(security_->ApplyChanges());
            }
        });
        if (Failed(hr)) {
            return;
        }
    }
    QDialog::accept();
}
