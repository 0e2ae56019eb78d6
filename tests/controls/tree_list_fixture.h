/*
 * Holds the fixtures shared by the tree list tests. A CTreeList subclass records each callback
 * into public vectors and builds the editor kind a test chooses, and a gtest fixture shows and
 * activates such a list with five columns. Tests set editorKind, choices or formatter before
 * BeginEdit, then read updates, clicks, expanded and the like afterwards. The editor member is a
 * QPointer, so it reads null once the list has deleted the editor.
 */
#pragma once

#include "controls/grid_combo_ctrl.h"
#include "controls/grid_date_ctrl.h"
#include "controls/grid_edit_ctrl.h"
#include "controls/tree_list.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A tree list that records what it tells its derived control and opens the editor
// kind chosen by the test.
class RecordingTreeList : public CTreeList {
public:
    // None makes CreateCellEditor return null, so BeginEdit fails. Text and RealNumber both build
    // a CGridEditCtrl and differ only in its real-number flag.
    enum class EditorKind { None, Text, RealNumber, Choices, Date };

    // One OnUpdateItem call: the item and the text the list reported as committed.
    struct Update {
        CTreeItem* item;
        QString text;
    };

    EditorKind editorKind = EditorKind::Text;
    QStringList choices;
    IVXFieldFormatter* formatter = nullptr; // reads typed numbers of attribute cells
    // Returned from OwnerTakesClicks; when true, a click on an expand button still selects and is
    // reported but does not toggle.
    bool ownerTakesClicks = false;
    std::vector<CTreeItem*> expanded;
    std::vector<CTreeItem*> collapsed;
    std::vector<Update> updates;
    std::vector<std::pair<int, int>> clicks;
    std::vector<std::pair<int, int>> doubleClicks;
    std::vector<std::pair<int, int>> rightClicks;
    // The editor built last. A QPointer lets tests see it destroyed without holding a dangling
    // pointer.
    QPointer<QWidget> editor;

protected:
    void OnExpandItem(CTreeItem& item) override { expanded.push_back(&item); }
    void OnCollapseItem(CTreeItem& item) override { collapsed.push_back(&item); }
    void OnUpdateItem(CTreeItem& item, const QString& text) override {
        updates.push_back({&item, text});
    }
    void OnClick(int row, int column) override { clicks.emplace_back(row, column); }
    void OnDoubleClick(int row, int column) override { doubleClicks.emplace_back(row, column); }
    void OnRightClick(int row, int column, const QPoint&) override {
        rightClicks.emplace_back(row, column);
    }
    bool OwnerTakesClicks() const override { return ownerTakesClicks; }

    // The cell's text is passed twice to the edit and date constructors. Every case except None
    // stores the new widget in editor and returns it, so the test sees the same widget the list
    // got.
    QWidget* CreateCellEditor(int row, int column, const QRect& rect, const QString& text,
                              QWidget* parent) override {
        switch (editorKind) {
        case EditorKind::None:
            return nullptr;
        case EditorKind::Text:
        case EditorKind::RealNumber:
            editor = new CGridEditCtrl(*this, parent, rect, row, column, text, text,
                                       editorKind == EditorKind::RealNumber, formatter);
            break;
        case EditorKind::Choices:
            editor = new CGridComboCtrl(*this, parent, rect, row, column, choices, text);
            break;
        case EditorKind::Date:
            editor = new CGridDateCtrl(*this, parent, rect, row, column, text, text);
            break;
        }
        return editor;
    }
};

// A shown, active list with the columns of an attribute list: "Attribute", "Units",
// two value columns and the final zero-width one.
class TreeListTest : public ::testing::Test {
protected:
    // Column widths 150, 75, 150, 150 and 0 take 525 of the 600 pixels. The window must really be
    // active, or the focus checks and focus-loss commits in the tests could not happen.
    void SetUp() override {
        list = std::make_unique<RecordingTreeList>();
        list->resize(600, 400);
        list->InsertColumn(0, "Attribute", 150);
        list->InsertColumn(1, "Units", 75);
        list->InsertColumn(2, "Design", 150);
        list->InsertColumn(3, "Operating", 150);
        list->InsertColumn(4, "", 0);
        list->show();
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
        list->setFocus();
    }

    // Clicks `xInCell` pixels from the left edge of the first column of `row`.
    void ClickFirstColumn(int row, int xInCell) {
        // The click lands on the row's vertical centre, with x counted from the cell's left edge.
        const QRect cell = list->visualRect(list->Model().index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + xInCell, cell.center().y()));
    }

    void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
        // Aims at the focus widget, so the same call reaches the list or an open editor, whichever
        // has the focus.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    // Only visible rows are listed, in display order, so descendants of collapsed rows are absent.
    QStringList FirstColumnTexts() const {
        QStringList texts;
        for (int row = 0; row < list->RowCount(); ++row)
            texts << list->ItemAt(row)->Text();
        return texts;
    }

    std::unique_ptr<RecordingTreeList> list;
};
