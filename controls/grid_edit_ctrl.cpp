/*
 * Single-line text editor of a cell. Each typed character is checked by Accepts, and the box
 * widens as text is typed. Escape and Enter move the focus to the list, and the focus loss that
 * follows ends the edit through FinishEdit. That commits the text, or the attribute XML written
 * from it with the formatter.
 */
#include "controls/grid_edit_ctrl.h"

#include "controls/attribute_value_writer.h"
#include "controls/tree_list.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

CGridEditCtrl::CGridEditCtrl(CTreeList& owner, QWidget* parent, const QRect& rect, int cellRow,
                             int cellColumn, const QString& initialText, const QString& text,
                             bool isRealNumber, IVXFieldFormatter* fieldFormatter, int id)
    : QLineEdit(parent), CGridCellEditor(owner, cellRow, cellColumn, text, id),
      realNumber(isRealNumber), formatter(fieldFormatter) {
    setFont(owner.font());
    setGeometry(rect);
    setText(initialText);
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

bool CGridEditCtrl::Accepts(QChar typed) const {
    // Keys whose text is a control code other than backspace never reach QLineEdit.
    if (typed.unicode() < 32)
        return typed.unicode() == '\b';
    if (!realNumber || (typed != u',' && typed != u'.'))
        return true;
    // Suppose the locale's separator is ",": typing "." is refused, and "," is taken only if the
    // text outside the selection has none. So with all of "1,5" selected, typing "," replaces it.
    const QString separator = QLocale().decimalPoint();
    if (separator != QString(typed))
        return false;
    QString remaining = text();
    if (hasSelectedText())
        remaining.remove(selectionStart(), selectedText().size());
    return !remaining.contains(separator);
}

void CGridEditCtrl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        CancelEdit();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnFocusToList();
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && !Accepts(typed.front())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (!typed.isEmpty())
        FitToText();
}

void CGridEditCtrl::FitToText() {
    // The width only grows, to the text advance plus 5 pixels, and is capped at the parent's right
    // edge. Deleting text never shrinks the box.
    const int wanted = fontMetrics().horizontalAdvance(text()) + 5;
    int newWidth = std::max(width(), wanted);
    if (parentWidget())
        newWidth = std::min(newWidth, parentWidget()->width() - x());
    if (newWidth > width())
        resize(newWidth, height());
}

void CGridEditCtrl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return; // its own context menu
    FinishEdit(*this, [this] {
        return CommitValue(
            "grideditctrl",
            [this](AttributeValueWriter& writer) {
                return writer.WriteTypedText(text().toStdString(), formatter);
            },
            text());
    });
}
