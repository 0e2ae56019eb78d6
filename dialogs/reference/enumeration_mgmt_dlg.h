#pragma once

#include "server/reference_data_services.h"

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QListView;
class QPushButton;
class QStandardItemModel;
struct VXComException;

// "Enumeration Management": the enumerations the workspace keeps open for extension, the
// options of the chosen one, and adding, inspecting and removing options. The server makes
// every change at once; Close only closes.
class CEnumerationMgmtDlg : public QDialog {
    Q_OBJECT

public:
    // The item data role of an option row that holds its extension flag.
    static constexpr int kIsExtensionRole = Qt::UserRole + 1;

    CEnumerationMgmtDlg(WorkspacePtr workspace, std::shared_ptr<IVXEnumerationServices> services,
                        QWidget* parent = nullptr);

    bool ModifyEnumerations() const { return modifyEnumerations_; }
    QComboBox* Enumerations() const { return enumerations_; }
    QListView* Options() const { return options_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* ShowUsageButton() const { return showUsage_; }
    QPushButton* RemoveReplaceButton() const { return removeReplace_; }
    QPushButton* CloseButton() const { return close_; }

    void OnAdd();
    void OnBnClickedBtnShowUsage();
    void OnBnClickedBtnRemoveReplace();

private:
    void BuildControls();
    void LoadOpenEnumerations();
    void FillOptions(const std::string& enumerationXml, VXComException& scope);
    // The reply of Create or RemoveReplace: the selected enumeration's new XML.
    void TakeEnumeration(const std::string& enumerationXml, VXComException& scope);
    void UpdateOptionButtons();
    std::string SelectedEnumeration() const;
    std::string SelectedOption() const;

    WorkspacePtr workspace_;
    std::shared_ptr<IVXEnumerationServices> services_;
    bool modifyEnumerations_ = false;
    QComboBox* enumerations_ = nullptr;
    QStandardItemModel* optionModel_ = nullptr;
    QListView* options_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* showUsage_ = nullptr;
    QPushButton* removeReplace_ = nullptr;
    QPushButton* close_ = nullptr;
};
