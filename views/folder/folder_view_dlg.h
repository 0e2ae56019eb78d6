#pragma once

#include "platform/hresult.h"
#include "views/folder/column_definition.h"

#include <QWidget>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The "View" page of the "Folder Settings" dialog: the user's column list of the folder
// or the pipe view, edited entry by entry and stored by SaveData.
class CFolderViewDlg : public QWidget {
    Q_OBJECT
public:
    explicit CFolderViewDlg(ColumnList list, QWidget* parent = nullptr);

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
    int SelectedEntry() const;
    void SelectEntry(int index);
    void Move(int from, int to);
    void UpdateButtons();

    ColumnList list;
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
