/*
 * Builds the column page and keeps two views of one list in step: entries holds the
 * ColumnDefinitions and displayedList shows their display names, row i being entries[i]. Every
 * add, update, delete and move therefore changes both at the same index. Selecting a displayed row
 * loads it into the choice, attribute and title controls, and selecting an available field
 * proposes its name as the title. The syncing flag is raised while the page changes selections
 * itself, so the two selection handlers do not undo each other. Nothing is stored until SaveData.
 */
#include "views/folder/columns/folder_view_dlg.h"

#include "platform/text.h"
#include "platform/ui_host.h"
#include "views/folder/columns/column_store.h"

#include <QButtonGroup>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Turning autoDefault off keeps a focused page button from becoming the dialog's default, so Enter
// in a line edit reaches the dialog's own default button.
QPushButton* MakeButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CFolderViewDlg::CFolderViewDlg(ColumnList columns, QWidget* parent, AttributeNames names)
    : QWidget(parent), list(columns), attributeNames(std::move(names)),
      displayedList(new QListWidget(this)), availableList(new QListWidget(this)),
      fieldChoice(new QRadioButton("Field", this)),
      attributeChoice(new QRadioButton("Attribute", this)), attributeName(new QLineEdit(this)),
      title(new QLineEdit(this)), addButton(MakeButton("&Add", "add", this)),
      deleteButton(MakeButton("D&elete", "delete", this)),
      updateButton(MakeButton("Upd&ate", "update", this)), upButton(MakeButton("&Up", "up", this)),
      downButton(MakeButton("&Down", "down", this)) {
    displayedList->setObjectName("displayedFields");
    availableList->setObjectName("availableFields");
    fieldChoice->setObjectName("fieldChoice");
    attributeChoice->setObjectName("attributeChoice");
    attributeName->setObjectName("attributeName");
    title->setObjectName("title");
    auto* choices = new QButtonGroup(this);
    choices->addButton(fieldChoice);
    choices->addButton(attributeChoice);

    auto* moveButtons = new QVBoxLayout;
    moveButtons->addWidget(upButton);
    moveButtons->addWidget(downButton);
    moveButtons->addStretch();
    auto* editButtons = new QVBoxLayout;
    editButtons->addStretch();
    editButtons->addWidget(addButton);
    editButtons->addWidget(deleteButton);
    editButtons->addWidget(updateButton);
    editButtons->addStretch();
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(fieldChoice);
    choiceRow->addWidget(attributeChoice);

    // Column 0 holds the displayed list and columns 1 and 2 the button stacks, all spanning rows 1
    // to 5; column 3 stacks the choice, field list, attribute box and title.
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Displayed fields", this), 0, 0);
    layout->addWidget(displayedList, 1, 0, 5, 1);
    layout->addLayout(moveButtons, 1, 1, 5, 1);
    layout->addLayout(editButtons, 1, 2, 5, 1);
    layout->addWidget(new QLabel("Available Fields", this), 0, 3);
    layout->addLayout(choiceRow, 1, 3);
    layout->addWidget(availableList, 2, 3);
    layout->addWidget(attributeName, 3, 3);
    layout->addWidget(new QLabel("Title", this), 4, 3);
    layout->addWidget(title, 5, 3);

    // The lists are filled and the controls set before any signal is connected, so no handler runs
    // during setup; that is why OnChoiceChanged is called directly.
    entries = CColumnStore(list).Load();
    for (const ColumnDefinition& entry : entries) {
        displayedList->addItem(ToQString(entry.displayName));
    }
    for (const std::string& field : AvailableFields(list)) {
        availableList->addItem(ToQString(field));
    }
    fieldChoice->setChecked(true);
    OnChoiceChanged();
    OfferAttributeNames();
    UpdateButtons();

    // Only fieldChoice needs connecting: in the exclusive group, checking attributeChoice unchecks
    // fieldChoice, which fires its toggled signal as well.
    connect(fieldChoice, &QRadioButton::toggled, this, &CFolderViewDlg::OnChoiceChanged);
    connect(availableList, &QListWidget::itemSelectionChanged, this,
            &CFolderViewDlg::OnAvailableSelected);
    connect(displayedList, &QListWidget::itemSelectionChanged, this,
            &CFolderViewDlg::OnDisplayedSelected);
    connect(addButton, &QPushButton::clicked, this, &CFolderViewDlg::OnAdd);
    connect(deleteButton, &QPushButton::clicked, this, &CFolderViewDlg::OnDelete);
    connect(updateButton, &QPushButton::clicked, this, &CFolderViewDlg::OnUpdate);
    connect(upButton, &QPushButton::clicked, this, &CFolderViewDlg::OnUp);
    connect(downButton, &QPushButton::clicked, this, &CFolderViewDlg::OnDown);
}

// Writes entries, not the list widget's texts, so the stored list is exactly what the add, update,
// delete and move handlers built.
HRESULT CFolderViewDlg::SaveData() {
    return CColumnStore(list).SaveData(entries);
}

// With no known names the attribute box stays a plain line edit. The completer matches anywhere in
// a name and ignores case, so typing "len" offers both "Length" and "OverallLength".
void CFolderViewDlg::OfferAttributeNames() {
    if (!attributeNames) {
        return;
    }
    QStringList names;
    for (const std::string& name : *attributeNames) {
        names << ToQString(name);
    }
    auto* completer = new QCompleter(names, attributeName);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    attributeName->setCompleter(completer);
}

// Field columns pass without a check, and so does every column when no names are known; an unknown
// attribute is taken only when the user answers Yes.
bool CFolderViewDlg::MayTake(const ColumnDefinition& entry) const {
    if (!attributeNames || !IsAttributeColumn(entry)) {
        return true;
    }
    // Attribute columns find their attribute whatever its letter case.
    const std::string name = AttributeNameOf(entry.attribData);
    for (const std::string& known : *attributeNames) {
        if (platform::IEquals(known, name)) {
            return true;
        }
    }
    // Such a column would only ever stay empty.
    const std::string question = platform::Format(
        "No class of the workspace has an attribute named \"%s\": its column would stay "
        "empty.\nAdd it all the same?",
        name.c_str());
    return platform::CurrentUiHost().ShowMessage(
               {question, "", platform::MessageIcon::Question, platform::MessageButtons::YesNo}) ==
           platform::MessageResult::Yes;
}

// Only the input of the checked choice is editable: the field list in field mode, the attribute
// box in attribute mode.
void CFolderViewDlg::OnChoiceChanged() {
    const bool fields = fieldChoice->isChecked();
    availableList->setEnabled(fields);
    attributeName->setEnabled(!fields);
}

void CFolderViewDlg::OnAvailableSelected() {
    if (syncing || availableList->selectedItems().isEmpty()) {
        return;
    }
    title->setText(availableList->selectedItems().front()->text());
    // Clearing the displayed selection under syncing keeps OnDisplayedSelected from loading that
    // entry back into the controls and overwriting the title just set.
    const bool wasSyncing = std::exchange(syncing, true);
    displayedList->clearSelection();
    syncing = wasSyncing;
    UpdateButtons();
}

void CFolderViewDlg::OnDisplayedSelected() {
    // Buttons are updated before the syncing check, so Up and Down follow every selection change,
    // including those the page makes itself.
    UpdateButtons();
    const int index = SelectedEntry();
    if (syncing || index < 0) {
        return;
    }
    const ColumnDefinition& entry = entries[static_cast<std::size_t>(index)];
    // Under syncing, the field-list selection set below does not reach OnAvailableSelected, which
    // would replace the title with the field name and clear this row's selection.
    const bool wasSyncing = std::exchange(syncing, true);
    title->setText(ToQString(entry.displayName));
    availableList->clearSelection();
    const QList<QListWidgetItem*> matches =
        availableList->findItems(ToQString(entry.type), Qt::MatchExactly);
    if (!matches.isEmpty()) {
        availableList->setCurrentItem(matches.front());
    }
    if (IsAttributeColumn(entry)) {
        attributeName->setText(ToQString(AttributeNameOf(entry.attribData)));
        attributeChoice->setChecked(true);
    } else {
        fieldChoice->setChecked(true);
    }
    syncing = wasSyncing;
}

// With "Size" selected in field mode and an empty title, this gives DisplayName and Type "Size".
// In attribute mode, an empty attribute box with an empty title gives nothing.
std::optional<ColumnDefinition> CFolderViewDlg::EntryFromControls() const {
    ColumnDefinition entry;
    std::string label;
    if (attributeChoice->isChecked()) {
        label = attributeName->text().toStdString();
        entry.type = kAttributeColumnType;
        entry.attribData = AttribDataFor(label);
    } else {
        const QList<QListWidgetItem*> selected = availableList->selectedItems();
        if (selected.isEmpty()) {
            return std::nullopt;
        }
        label = selected.front()->text().toStdString();
        entry.type = label;
    }
    // An empty DisplayName would end the stored list at this entry.
    entry.displayName = title->text().isEmpty() ? label : title->text().toStdString();
    if (entry.displayName.empty()) {
        return std::nullopt;
    }
    return entry;
}

// No duplicate check is made, so adding the same field twice gives two entries; the new row is
// appended at the same index in both lists.
void CFolderViewDlg::OnAdd() {
    std::optional<ColumnDefinition> entry = EntryFromControls();
    if (!entry || !MayTake(*entry)) {
        return;
    }
    entries.push_back(*entry);
    displayedList->addItem(ToQString(entry->displayName));
    UpdateButtons();
}

void CFolderViewDlg::OnUpdate() {
    const int index = SelectedEntry();
    std::optional<ColumnDefinition> entry = EntryFromControls();
    // Needs a selected row and a valid entry; the row is then replaced in place and stays
    // selected.
    if (index < 0 || !entry || !MayTake(*entry)) {
        return;
    }
    entries[static_cast<std::size_t>(index)] = *entry;
    displayedList->item(index)->setText(ToQString(entry->displayName));
}

void CFolderViewDlg::OnDelete() {
    const int index = SelectedEntry();
    if (index < 0) {
        return;
    }
    entries.erase(entries.begin() + index);
    // takeItem changes the selection; under syncing, that change does not load a neighbouring
    // entry into the controls cleared below.
    const bool wasSyncing = std::exchange(syncing, true);
    delete displayedList->takeItem(index);
    // Nothing stays selected, so a second delete removes nothing.
    displayedList->clearSelection();
    displayedList->setCurrentRow(-1);
    syncing = wasSyncing;
    title->clear();
    attributeName->clear();
    UpdateButtons();
}

void CFolderViewDlg::OnUp() {
    const int index = SelectedEntry();
    if (index > 0) {
        Move(index, index - 1);
    }
}

void CFolderViewDlg::OnDown() {
    const int index = SelectedEntry();
    if (index >= 0 && index + 1 < static_cast<int>(entries.size())) {
        Move(index, index + 1);
    }
}

// Only neighbouring rows are moved, so swapping the entries matches taking the item out and
// inserting it. From 2 to 1, entries 1 and 2 trade places and list item 2 goes to row 1.
// Reselecting under syncing keeps the moved row selected without reloading the controls.
void CFolderViewDlg::Move(int from, int to) {
    std::swap(entries[static_cast<std::size_t>(from)], entries[static_cast<std::size_t>(to)]);
    const bool wasSyncing = std::exchange(syncing, true);
    displayedList->insertItem(to, displayedList->takeItem(from));
    SelectEntry(to);
    syncing = wasSyncing;
    UpdateButtons();
}

int CFolderViewDlg::SelectedEntry() const {
    const QList<QListWidgetItem*> selected = displayedList->selectedItems();
    return selected.isEmpty() ? -1 : displayedList->row(selected.front());
}

void CFolderViewDlg::SelectEntry(int index) {
    displayedList->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

// With three entries, row 0 enables only Down, row 1 enables both and row 2 only Up; with no
// selection both are disabled.
void CFolderViewDlg::UpdateButtons() {
    const int index = SelectedEntry();
    upButton->setEnabled(index > 0);
    downButton->setEnabled(index >= 0 && index + 1 < static_cast<int>(entries.size()));
}
