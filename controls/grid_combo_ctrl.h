#pragma once

#include "controls/grid_cell_editor.h"

#include <QComboBox>

// The drop-down list editor of a cell: its choices in order; making a choice gives the
// focus back to the list, which commits the chosen text ("<Clear>" clears a cell holding
// attribute XML).
class CGridComboCtrl : public QComboBox, public CGridCellEditor {
    Q_OBJECT
public:
    CGridComboCtrl(CTreeList& list, QWidget* parent, const QRect& cell, int row, int column,
                   const QStringList& choices, const QString& cellText, int controlId = 4659);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
