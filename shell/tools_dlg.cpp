/*
 * Edits a working copy of the tool list. The list widget shows the menu texts, and the four edits
 * show the tool at `selected_`. Text in the fields is copied into that tool only by StoreFields,
 * which runs before a selection change, an add, a move and OK, so edits reach the tool they were
 * made on. Remove and move set `selected_` to -1 before they change rows, so the store that
 * follows is skipped. Select fills the fields itself when the row does not change, because no
 * change signal comes in that case.
 */
#include "shell/tools_dlg.h"

#include "shell/tool_add_dlg.h"
#include "shell/widget_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // The button is not auto-default, so Enter in an edit accepts the dialog instead of pressing a
    // list button.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Only leading spaces and tabs are removed: "  /tmp " gives "/tmp ", and a text of only blanks
// gives an empty string.
std::string WithoutLeadingBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

CToolsDlg::CToolsDlg(std::vector<CTool> tools, QWidget* parent)
    : QDialog(parent), tools_(std::move(tools)) {
    setWindowTitle("Customize Tools");

    list_ = new QListWidget(this);
    list_->setObjectName("menuContents");
    auto* listLabel = new QLabel("Menu &contents:", this);
    listLabel->setBuddy(list_);

    menuText_ = Edit("menuText", this);
    command_ = Edit("command", this);
    arguments_ = Edit("arguments", this);
    directory_ = Edit("initialDirectory", this);
    macros_ = Button(">>", "macros", this);
    macros_->setMaximumWidth(40);

    add_ = Button("&Add...", "add", this);
    remove_ = Button("&Remove", "remove", this);
    moveUp_ = Button("Move &Up", "moveUp", this);
    moveDown_ = Button("Move &Down", "moveDown", this);

    auto* argumentsRow = new QHBoxLayout;
    argumentsRow->addWidget(arguments_, 1);
    argumentsRow->addWidget(macros_);
    auto* fields = new QFormLayout;
    fields->addRow("&Menu text:", menuText_);
    fields->addRow("C&ommand:", command_);
    fields->addRow("Argume&nts:", argumentsRow);
    fields->addRow("&Initial directory:", directory_);
    // A form row made from a layout has no buddy of its own; the label names the edit.
    if (auto* label = qobject_cast<QLabel*>(fields->labelForField(argumentsRow))) {
        label->setBuddy(arguments_);
    }

    auto* listButtons = new QVBoxLayout;
    for (QPushButton* button : {add_, remove_, moveUp_, moveDown_}) {
        listButtons->addWidget(button);
    }
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list_, 1);
    listRow->addLayout(listButtons);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is connected to the override, so the fields shown are stored before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addLayout(listRow, 1);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    resize(460, 400);

    BuildMacroMenu();
    connect(list_, &QListWidget::currentRowChanged, this, &CToolsDlg::OnSelectionChanged);
    // textEdited comes only from typing, not from setText in ShowFields, so the list row follows
    // the user's typing. item() gives null for row -1, so nothing changes when no tool is
    // selected.
    connect(menuText_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QListWidgetItem* item = list_->item(selected_)) {
            item->setText(text);
        }
    });
    connect(add_, &QPushButton::clicked, this, &CToolsDlg::OnAdd);
    connect(remove_, &QPushButton::clicked, this, &CToolsDlg::OnRemove);
    connect(moveUp_, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(moveDown_, &QPushButton::clicked, this, [this] { OnMove(+1); });
    connect(macros_, &QPushButton::clicked, this, &CToolsDlg::OnMacros);

    for (const CTool& tool : tools_) {
        list_->addItem(ToQString(tool.menuText));
    }
    // The last tool is selected first. With no tools this is row -1, which is already current, so
    // the fields are cleared and disabled.
    Select(static_cast<int>(tools_.size()) - 1);
    UpdateButtons();
}

void CToolsDlg::accept() {
    StoreFields();
    QDialog::accept();
}

void CToolsDlg::BuildMacroMenu() {
    macroMenu_ = new QMenu("Tools Argument Macros", this);
    macroMenu_->setObjectName("argumentMacros");
    QAction* moniker = macroMenu_->addAction("&Workspace Moniker");
    connect(moniker, &QAction::triggered, this,
            [this] { arguments_->setText(arguments_->text() + kMonikerMacro); });
}

void CToolsDlg::OnMacros() {
    // The menu opens just below the ">>" button.
    macroMenu_->exec(macros_->mapToGlobal(QPoint(0, macros_->height())));
}

void CToolsDlg::OnSelectionChanged(int row) {
    // The fields are stored into the tool that was selected before `selected_` moves to the new
    // row.
    StoreFields();
    selected_ = row;
    ShowFields();
    UpdateButtons();
}

void CToolsDlg::OnAdd() {
    StoreFields();
    CToolAddDlg add(this);
    // A cancelled dialog or an empty command adds nothing.
    if (add.exec() != QDialog::Accepted || add.Command().empty()) {
        return;
    }
    // The new tool is appended with its menu text taken from the program's stem, and it becomes
    // the selection.
    tools_.push_back(CTool::FromCommand(add.Command()));
    list_->addItem(ToQString(tools_.back().menuText));
    Select(static_cast<int>(tools_.size()) - 1);
}

void CToolsDlg::OnRemove() {
    if (selected_ < 0) {
        return;
    }
    int row = selected_;
    selected_ = -1; // the removed tool's fields are not stored anywhere
    tools_.erase(tools_.begin() + row);
    {
        // Signals are blocked while the item is removed, so the list's own change of current row
        // runs no handler. Select below then shows the right tool.
        const QSignalBlocker quiet(list_);
        delete list_->takeItem(row);
    }
    // Removing row 2 of 3 selects the new last row, 1. Removing the only tool selects -1.
    Select(std::min(row, static_cast<int>(tools_.size()) - 1));
    if (tools_.empty()) {
        // The focus goes to Add, because Remove and the fields are now disabled.
        add_->setFocus();
    }
}

void CToolsDlg::OnMove(int offset) {
    int other = selected_ + offset;
    // Nothing moves when there is no selection or the selected tool is already at the top or
    // bottom.
    if (selected_ < 0 || other < 0 || other >= static_cast<int>(tools_.size())) {
        return;
    }
    StoreFields();
    // Moving row 2 up swaps tools 2 and 1 and then selects row 1. Both list texts are refreshed
    // from the swapped tools.
    std::swap(tools_[selected_], tools_[other]);
    list_->item(selected_)->setText(ToQString(tools_[selected_].menuText));
    list_->item(other)->setText(ToQString(tools_[other].menuText));
    selected_ = -1; // the fields show the moved tool, now at `other`: nothing to store
    Select(other);
}

void CToolsDlg::Select(int row) {
    if (row == list_->currentRow()) {
        // No change signal comes: show the fields anyway (after a removal or a move).
        selected_ = row;
        ShowFields();
        UpdateButtons();
        return;
    }
    // A different row makes the list emit its change signal, which runs OnSelectionChanged.
    list_->setCurrentRow(row);
}

void CToolsDlg::StoreFields() {
    // Row -1 or a row past the end stores nothing.
    if (selected_ < 0 || selected_ >= static_cast<int>(tools_.size())) {
        return;
    }
    CTool& tool = tools_[selected_];
    tool.menuText = ToUtf8(menuText_->text());
    tool.command = ToUtf8(command_->text());
    tool.arguments = ToUtf8(arguments_->text());
    // The initial directory loses its leading blanks. The other fields are kept exactly as typed.
    tool.initialDirectory = WithoutLeadingBlanks(ToUtf8(directory_->text()));
}

void CToolsDlg::ShowFields() {
    const bool any = selected_ >= 0 && selected_ < static_cast<int>(tools_.size());
    // The tool is copied, so with no selection the empty values clear the fields.
    const CTool shown = any ? tools_[selected_] : CTool{};
    menuText_->setText(ToQString(shown.menuText));
    command_->setText(ToQString(shown.command));
    arguments_->setText(ToQString(shown.arguments));
    directory_->setText(ToQString(shown.initialDirectory));
}

// Without a selected tool the fields would edit nothing, so they are disabled.
void CToolsDlg::UpdateButtons() {
    const bool any = selected_ >= 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{menuText_, command_, arguments_,
                                                           directory_, macros_, remove_}) {
        widget->setEnabled(any);
    }
    // Move Up needs a row above the selection, and Move Down needs a row below it.
    moveUp_->setEnabled(selected_ > 0);
    moveDown_->setEnabled(any && selected_ + 1 < static_cast<int>(tools_.size()));
}
