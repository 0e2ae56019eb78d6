/*
 * Hosts the Data View, Property View and History View pages for one attribute and writes an edited
 * value back through the document. The properties reply is parsed once into properties_, and
 * attribute_ points at its root for the pages, CaseName and BuildUpdateMessage. On OK, accept
 * reads the data page, builds an update message from a copy of the attribute and sends it with
 * SetObjectAttributes. "&History..." fetches a fresh history reply and shows it in
 * CAttributeHistoryDlg.
 */
#include "dialogs/attributes/attribute_properties_dlg.h"

#include "dialogs/attributes/attrib_data_view_dlg.h"
#include "dialogs/attributes/attrib_hist_view_dlg.h"
#include "dialogs/attributes/attrib_prop_view_dlg.h"
#include "dialogs/attributes/attribute_history_dlg.h"
#include "dialogs/common/dialog_units.h"
#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The children the server adds for the dialog; they are no part of the value.
constexpr const char* kEnrichments[] = {"Properties", "UnitOption", "EnumerationValue"};

void WriteValue(pugi::xml_node element, const EditedAttributeValue& value) {
    // Updates an existing attribute in place or appends it, so each name appears once.
    auto set = [&](const char* name, const std::string& text) {
        (element.attribute(name) ? element.attribute(name) : element.append_attribute(name))
            .set_value(text.c_str());
    };
    set("IsSet", value.isSet ? "1" : "0");
    set("Data", value.data);
    // Units are touched only when the page supplied them, which is for reals.
    if (value.units) {
        set("Units", *value.units);
    }
    set("Prefix", value.prefix);
    set("Postfix", value.postfix);
    set("Substitution", value.substitution);
}

} // namespace

CAttributePropertiesDlg::CAttributePropertiesDlg(CZOVezazuzeDoc& document,
                                                 const AttributeIdentity& attribute,
                                                 const std::string& propertiesReply,
                                                 const std::string& historyReply, QWidget* parent)
    : QDialog(parent), document_(document), identity_(attribute) {
    setWindowTitle("Attribute Properties");
    // If the reply does not load, attribute_ stays a null node and the pages show empty values and
    // lists.
    if (platform::LoadXml(propertiesReply, properties_)) {
        attribute_ = properties_.document_element();
    }
    tabs_ = new QTabWidget(this);
    dataView_ = new CAttribDataViewDlg(attribute_, tabs_);
    propertyView_ = new CAttribPropViewDlg(attribute_, tabs_);
    historyView_ = new CAttribHistViewDlg(historyReply, tabs_);
    connect(historyView_, &CAttribHistViewDlg::HistoryRequested, this,
            &CAttributePropertiesDlg::OnHistory);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAttributePropertiesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAttributePropertiesDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    // The tabs are added once the pages and buttons exist, and sizeHint is read after that so it
    // covers the tabs.
    OnInitDialog();
    // Wide enough for the three tabs and a long value.
    resize(std::max(sizeHint().width(), DialogUnitsToPixels(*this, 250, 0).width()),
           sizeHint().height());
}

void CAttributePropertiesDlg::OnInitDialog() {
    tabs_->addTab(dataView_, "Data View");
    tabs_->addTab(propertyView_, "Property View");
    tabs_->addTab(historyView_, "History View");
    tabs_->setCurrentIndex(0);
}

std::string CAttributePropertiesDlg::CaseName() const {
    // A case named by the caller wins; otherwise the Value of the Property named "Case" is used,
    // or an empty string when there is none.
    if (!identity_.caseName.empty()) {
        return identity_.caseName;
    }
    // Asked for the governing case: the server names the case it answered for.
    return attribute_.child("Properties")
        .find_child_by_attribute("Property", "Name", "Case")
        .attribute("Value")
        .value();
}

std::string CAttributePropertiesDlg::BuildUpdateMessage(const EditedAttributeValue& value) const {
    pugi::xml_document copy;
    // Works on a copy, so attribute_ stays as loaded and a refused value can be sent again.
    pugi::xml_node element = copy.append_copy(attribute_);
    for (const char* name : kEnrichments) {
        // remove_child drops only the first matching child, so the loop repeats until none is
        // left, for example every UnitOption of a real.
        while (element.remove_child(name)) {
        }
    }
    // The value is written into the copy's value element, which is the single Vector element for a
    // vector row.
    WriteValue(AttributeValueElement(element), value);
    if (std::string_view(element.attribute("Multiplicity").value()) == "x") {
        // One element of a vector goes to the server as a vector of that one element.
        element.attribute("Multiplicity").set_value("n");
    }
    // The class view and case name are escaped for use in XML attributes; the OID is inserted as
    // an integer.
    return platform::Format("<?xml version=\"1.0\"?><Attributes OID=\"%d\" ClassView=\"%s\">"
                            "<Case Name =\"%s\">",
                            identity_.oid,
                            platform::EscapeXmlAttribute(identity_.classView).c_str(),
                            platform::EscapeXmlAttribute(CaseName()).c_str()) +
           platform::XmlToString(element) + "</Case></Attributes>";
}

void CAttributePropertiesDlg::accept() {
    // Without an edit request, OK closes and nothing is sent.
    if (!dataView_->EditRequested()) {
        QDialog::accept();
        return;
    }
    std::optional<EditedAttributeValue> value;
    const HRESULT hr =
        RunCommandInScope("CAttributePropertiesDlg::OnOK", [&](VXComException& scope) {
            std::string error;
            value = dataView_->ReadValue(error);
            if (!value) {
                // A failed conversion raises the scope with the coercion text, so hr fails and
                // value is never dereferenced.
                scope.Raise(VX_HERE, DISP_E_TYPEMISMATCH, "%s", error.c_str());
            }
        });
    // A value the server refuses is reported by the document; the dialog keeps it.
    if (Succeeded(hr) &&
        Succeeded(document_.SetObjectAttributes(identity_.oid, BuildUpdateMessage(*value)))) {
        // Closes only when both steps succeed; the && skips sending when reading failed.
        QDialog::accept();
    }
}

void CAttributePropertiesDlg::OnHistory() {
    std::string reply;
    // The history is fetched again, for the attribute's name, case and class view, each time the
    // button is clicked.
    if (Failed(document_.GetAttributeHistory(identity_.oid, reply, identity_.attributeName,
                                             CaseName(), identity_.classView, -1, 1, {}, {}))) {
        return; // reported by the document
    }
    CAttributeHistoryDlg history(reply, this);
    // The history dialog is modal and lives on the stack until it closes.
    history.exec();
}
