#pragma once

#include "server/workspace.h"

#include <QDialog>
#include <memory>
#include <string>

class IVXClassViewSelector;
class QListWidget;
class QRadioButton;

// "Select Class View": the attributes view shows either the attributes of the object's
// class as they are ("Attribute View", an empty name) or those of a class view chosen in
// the server's class view picker ("Class View").
class CClassViewSelectorDlg : public QDialog {
    Q_OBJECT

public:
    // `current` is the class view shown now; empty for the attribute view. A picker that
    // cannot be created leaves only "Attribute View".
    CClassViewSelectorDlg(const WorkspacePtr& workspace, const std::string& current,
                          QWidget* parent = nullptr);
    ~CClassViewSelectorDlg() override;

    // The chosen class view after OK; empty for "Attribute View".
    const std::string& ClassView() const { return chosen_; }

    QRadioButton* AttributeViewButton() const { return attributeView_; }
    QRadioButton* ClassViewButton() const { return classView_; }
    QListWidget* Picker() const { return picker_; }

    void accept() override;

private:
    void FillPicker(const WorkspacePtr& workspace, const std::string& current);

    std::shared_ptr<IVXClassViewSelector> selector_;
    QRadioButton* attributeView_ = nullptr;
    QRadioButton* classView_ = nullptr;
    QListWidget* picker_ = nullptr;
    std::string chosen_;
};
