/*
 * Drives Qt dialogs the way a user would, through QTest key and mouse events. The search box and
 * choice tree are found by object name, and the model helpers walk rows depth first, descending
 * through each row's column 0 index.
 */
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace test_support {

// What a user does to the server's dialogs, in the words of the widgets they touch.

inline QLineEdit* SearchBox(QDialog& dialog) {
    // findChild returns null when no child has this name.
    return dialog.findChild<QLineEdit*>("search");
}

inline QTreeView* ChoiceView(QDialog& dialog) {
    return dialog.findChild<QTreeView*>("choices");
}

inline void Type(QWidget* widget, const QString& text) {
    QTest::keyClicks(widget, text);
}

inline void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(widget, key, modifiers);
}

// The first row (depth first) whose cell in the column reads the text.
inline QModelIndex RowWithText(const QAbstractItemModel& model, const QString& text, int column = 0,
                               const QModelIndex& parent = {}) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        QModelIndex index = model.index(row, column, parent);
        if (index.data().toString() == text) {
            // Returns the column 0 index of the matching row even when the text matched in another
            // column.
            return model.index(row, 0, parent);
        }
        // Children hang off column 0, so the search descends through the column 0 index of each
        // row.
        QModelIndex below = RowWithText(model, text, column, model.index(row, 0, parent));
        if (below.isValid()) {
            return below;
        }
    }
    // An invalid index means no row matched.
    return {};
}

// The texts of a column, depth first, as the user reads them down the list.
inline std::vector<std::string> ColumnTexts(const QAbstractItemModel& model, int column = 0,
                                            const QModelIndex& parent = {}) {
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        texts.push_back(model.index(row, column, parent).data().toString().toStdString());
        for (const std::string& text : ColumnTexts(model, column, model.index(row, 0, parent))) {
            texts.push_back(text);
        }
    }
    return texts;
}

inline void ClickRow(QTreeView* view, const QModelIndex& index,
                     Qt::KeyboardModifiers modifiers = {}) {
    // In a void function, ASSERT_TRUE ends the helper before it uses an invalid index.
    ASSERT_TRUE(index.isValid());
    // Scrolls first so that visualRect gives a point inside the viewport.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(index).center());
}

inline void DoubleClickRow(QTreeView* view, const QModelIndex& index) {
    ASSERT_TRUE(index.isValid());
    view->scrollTo(index);
    QPoint point = view->visualRect(index).center();
    // A click comes before the double click, as with a real user, so the row is selected first.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
}

} // namespace test_support
