#pragma once

#include "controls/grid_cell_editor.h"

#include <QLineEdit>

class IVXFieldFormatter;

// The single-line text editor of a cell. In number mode (a real number) "," and "."
// are accepted only as the user's decimal separator, and only once. Control characters
// other than backspace are ignored. The editor widens to fit its text, up to the right
// edge of its parent. A cell holding attribute XML receives the value in that XML; the
// formatter reads typed "Real" and "Integer" values.
class CGridEditCtrl : public QLineEdit, public CGridCellEditor {
    Q_OBJECT
public:
    CGridEditCtrl(CTreeList& list, QWidget* parent, const QRect& cell, int row, int column,
                  const QString& initialText, const QString& cellText, bool realNumber,
                  IVXFieldFormatter* formatter = nullptr, int controlId = 4659);

    bool IsRealNumber() const { return realNumber; }

    // Widens to the text width + 5 pixels, never past the parent's right edge.
    void FitToText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool Accepts(QChar typed) const;

    bool realNumber;
    IVXFieldFormatter* formatter;
};
