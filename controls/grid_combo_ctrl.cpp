/*
 * Drop-down editor of a cell. Choosing an entry moves the focus back to the list, and the focus
 * loss that follows commits the current text through FinishEdit. The text goes into attribute XML
 * when the cell holds some.
 */
#include "controls/grid_combo_ctrl.h"

#include "controls/attribute_value_writer.h"
#include "controls/tree_list.h"

#include <QFocusEvent>
#include <QKeyEvent>

CGridComboCtrl::CGridComboCtrl(CTreeList& owner, QWidget* parent, const QRect& rect, int cellRow,
                               int cellColumn, const QStringList& choices, const QString& text,
                               int id)
    : QComboBox(parent), CGridCellEditor(owner, cellRow, cellColumn, text, id) {
    setFont(owner.font());
    setGeometry(rect);
    addItems(choices);
    // Qt emits activated only for a user's choice, not for index changes made in code such as
    // addItems, so filling the box does not end the edit.
    connect(this, &QComboBox::activated, this, [this] { ReturnFocusToList(); });
    setFocus(Qt::OtherFocusReason);
}

void CGridComboCtrl::keyPressEvent(QKeyEvent* event) {
    // Handled here even inside a dialog, so they never become its OK and Cancel.
    switch (event->key()) {
    case Qt::Key_Escape:
        CancelEdit();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnFocusToList();
        event->accept();
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

void CGridComboCtrl::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Dropping down the list moves the focus with PopupFocusReason; ending the edit then would
    // commit before any choice is made.
    if (event->reason() == Qt::PopupFocusReason)
        return; // its own list dropped down
    FinishEdit(*this, [this]() -> std::optional<QString> {
        if (currentIndex() < 0)
            return std::nullopt;
        const QString choice = currentText();
        return CommitValue(
            "gridcomboctrl",
            [&choice](AttributeValueWriter& writer) {
                writer.WriteChoice(choice.toStdString());
                return S_OK;
            },
            choice);
    });
}
