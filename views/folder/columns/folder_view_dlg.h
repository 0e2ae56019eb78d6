#pragma once

#include "platform/hresult.h"
#include "views/folder/columns/column_definition.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The attribute names of the workspace's classes; nothing when they are not known (no
// workspace is open).
using AttributeNames = std::optional<std::vector<std::string>>;

// The "View" page of the "Folder Settings" dialog: the user's column list of the folder
// or the pipe view, edited entry by entry and stored by SaveData. With the workspace's
// attribute names, the attribute box offers them as completions, and a name that no class
// has is questioned before an entry takes it.
class CFolderViewDlg : public QWidget {
    Q_OBJECT
public:
    explicit CFolderViewDlg(ColumnList list, QWidget* parent = nullptr,
                            AttributeNames names = std::nullopt);

    // The entries of the "Displayed fields" list, in order.
    const std::vector<ColumnDefinition>& Entries() const { return entries; }

    // Stores the entries as the column list; a failed write has been shown in the error
    // dialog and is answered as the failure code.
    HRESULT SaveData();

    void OnAdd();
    void OnUpdate();
    void OnDelete();
    void OnUp();
    void OnDown();

private:
    void OnChoiceChanged();
    void OnAvailableSelected();
    void OnDisplayedSelected();
    // The entry the controls describe; nothing when it would have no field or no name.
    std::optional<ColumnDefinition> EntryFromControls() const;
    void OfferAttributeNames();
    // False when the entry's attribute is one no class has and the user does not want it.
    bool MayTake(const ColumnDefinition& entry) const;
    int SelectedEntry() const;
    void SelectEntry(int index);
    void Move(int from, int to);
    void UpdateButtons();

    ColumnList list;
    AttributeNames attributeNames;
    std::vector<ColumnDefinition> entries;
    bool syncing = false; // set while the page selects in its own lists

    QListWidget* displayedList;
    QListWidget* availableList;
    QRadioButton* fieldChoice;
    QRadioButton* attributeChoice;
    QLineEdit* attributeName;
    QLineEdit* title;
    QPushButton* addButton;
    QPushButton* deleteButton;
    QPushButton* updateButton;
    QPushButton* upButton;
    QPushButton* downButton;
};
