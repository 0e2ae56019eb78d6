#pragma once

#include "document/document_host.h"

#include <QDialog>
#include <pugixml.hpp>
#include <string>

class CAttribDataViewDlg;
struct EditedAttributeValue;
class CAttribHistViewDlg;
class CAttribPropViewDlg;
class CZOVezazuzeDoc;
class QTabWidget;

// "Attribute Properties": one attribute value in one case, on the tabs "Data View",
// "Property View" and "History View". OK writes an edited value to that case; the dialog
// stays open while the value cannot be converted or the server refuses it, so that what
// was typed is not lost.
class CAttributePropertiesDlg : public QDialog {
    Q_OBJECT

public:
    CAttributePropertiesDlg(CZOVezazuzeDoc& document, const AttributeIdentity& attribute,
                            const std::string& propertiesReply, const std::string& historyReply,
                            QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    CAttribDataViewDlg* DataView() const { return dataView_; }
    CAttribPropViewDlg* PropertyView() const { return propertyView_; }
    CAttribHistViewDlg* HistoryView() const { return historyView_; }

    // OnOK.
    void accept() override;
    // "&History...": every change of the value in the "Attribute History" dialog.
    void OnHistory();

    // The update message of an edited value, naming the case.
    std::string BuildUpdateMessage(const EditedAttributeValue& value) const;

private:
    void OnInitDialog();
    std::string CaseName() const;

    CZOVezazuzeDoc& document_;
    AttributeIdentity identity_;
    pugi::xml_document properties_;
    pugi::xml_node attribute_;
    QTabWidget* tabs_ = nullptr;
    CAttribDataViewDlg* dataView_ = nullptr;
    CAttribPropViewDlg* propertyView_ = nullptr;
    CAttribHistViewDlg* historyView_ = nullptr;
};
