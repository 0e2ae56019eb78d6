#pragma once

#include "server/reference_data_services.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CComponentLists;
class QAction;
class QListView;
class QPushButton;
class QStatusBar;
class QToolBar;
class QTreeView;
struct VXComException;

// What the opener hands the Component Management dialog: the workspace and its services,
// whether management is restricted, and the two things only the shell can do.
struct ComponentMgmtContext {
    WorkspacePtr workspace;
    std::shared_ptr<IVXComponentServices> components;
    std::shared_ptr<IVXEnumerationServices> enumerations;
    bool managementRestricted = false;
    // Runs a workspace method on the workspace; failures are thrown into the caller's scope.
    std::function<void(const std::string& method)> runMethod;
    std::function<void()> openHelp;
};

// "Component Management": the UO components, the display components and the mapping
// between them. What the user sees is recorded on the server on OK and Close, and before
// any action the server takes on it.
class CComponentMgmtDlg : public QDialog {
    Q_OBJECT

public:
    explicit CComponentMgmtDlg(ComponentMgmtContext context, QWidget* parent = nullptr);

    bool ModifyComponents() const { return modifyComponents_; }
    CComponentLists& Lists() const { return *lists_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QAction* Command(int position) const;
    QTreeView* DisplayView() const { return displayView_; }
    QListView* UOView() const { return uoView_; }
    QPushButton* ShowUsageButton() const { return showUsage_; }
    QPushButton* RemoveRenameButton() const { return removeRename_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CloseButton() const { return close_; }
    QPushButton* HelpButton() const { return help_; }

    void OnCreateUOComponent();
    void OnCreateDisplayComponent();
    void OnCreateMapping();
    void OnRemoveMapping();
    void OnAutoMap();
    void OnSumComponents();
    void OnBnClickedBtnShowUsage();
    void OnBnClickedBtnRemoveReplace();
    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    struct Selected {
        std::string enumeration;
        std::string name;
    };

    void BuildToolBar();
    void BuildControls();
    void LoadMappings();
    void RecordComponentMappings();
    void UpdateControls();
    std::optional<Selected> SelectedComponent() const;
    std::vector<std::string> SelectedUONames() const;
    QModelIndex CurrentTreeItem() const;
    bool ConfirmRemoval(const std::string& caption) const;
    std::string AskRemoveRename(const Selected& component, bool& proceed);

    ComponentMgmtContext context_;
    bool modifyComponents_ = false;
    // Only lists loaded from a good reply are recorded: a failed or foreign reply would
    // otherwise send empty lists and wipe the server's.
    bool loaded_ = false;
    bool uoSelectedLast_ = false;
    CComponentLists* lists_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QTreeView* displayView_ = nullptr;
    QListView* uoView_ = nullptr;
    QPushButton* showUsage_ = nullptr;
    QPushButton* removeRename_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* help_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
};
