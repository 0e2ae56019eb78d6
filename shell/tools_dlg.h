/*
 * Declares the tools dialog, which owns the edited copy of the tools and the widgets. The
 * accessors hand out the widgets so they can be driven from outside, and `selected_` ties the edit
 * fields to one entry of the copy.
 */
#pragma once

#include "shell/tool.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// "Customize Tools": edits a copy of the tool list; Tools() is the edited list after OK.
class CToolsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CToolsDlg(std::vector<CTool> tools, QWidget* parent = nullptr);

    // The list includes the shown fields' latest edits only after accept() or a selection change
    // has stored them.
    const std::vector<CTool>& Tools() const { return tools_; }

    QListWidget* MenuContents() const { return list_; }
    QLineEdit* MenuTextEdit() const { return menuText_; }
    QLineEdit* CommandEdit() const { return command_; }
    QLineEdit* ArgumentsEdit() const { return arguments_; }
    QLineEdit* DirectoryEdit() const { return directory_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* RemoveButton() const { return remove_; }
    QPushButton* MoveUpButton() const { return moveUp_; }
    QPushButton* MoveDownButton() const { return moveDown_; }
    QPushButton* MacroButton() const { return macros_; }

    void accept() override;

private:
    void BuildMacroMenu();
    void OnSelectionChanged(int row);
    void OnAdd();
    void OnRemove();
    void OnMove(int offset);
    void OnMacros();
    void Select(int row);
    // Writes the edit fields into the selected tool.
    void StoreFields();
    void ShowFields();
    void UpdateButtons();

    std::vector<CTool> tools_;
    // The index into `tools_` of the tool that the fields show and StoreFields writes, or -1 for
    // none. It follows the list's current row, except briefly during a remove or a move.
    int selected_ = -1;
    QListWidget* list_ = nullptr;
    QLineEdit* menuText_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLineEdit* arguments_ = nullptr;
    QLineEdit* directory_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* moveUp_ = nullptr;
    QPushButton* moveDown_ = nullptr;
    QPushButton* macros_ = nullptr;
    QMenu* macroMenu_ = nullptr;
};
