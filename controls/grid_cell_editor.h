#pragma once

#include "platform/hresult.h"

#include <QPersistentModelIndex>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AttributeValueWriter;
class CTreeList;

// What the three in-place editors of a tree list cell share: the cell, the control id,
// the cancelled flag, and the one way an edit ends. Escape cancels and gives the focus
// back to the list; Enter gives it back; the focus loss that follows ends the edit,
// committing unless cancelled, exactly once.
class CGridCellEditor {
public:
    CGridCellEditor(CTreeList& owner, int cellRow, int cellColumn, QString text, int id);
    virtual ~CGridCellEditor() = default;

    int Row() const { return row; }
    int Column() const { return column; }
    int ControlId() const { return controlId; }
    const QString& CellText() const { return cellText; }
    // The list is going away: the edit ends without telling it anything.
    void Abandon() { finished = true; }

protected:
    void CancelEdit();
    void ReturnFocusToList();
    // Ends the edit of `editor` once: the value (computed only when not cancelled; no
    // value writes nothing) goes to the list, which then closes the editor. A cell whose
    // row has gone meanwhile receives nothing.
    void FinishEdit(QWidget& editor, const std::function<std::optional<QString>()>& value);

    // The committed cell text: a cell holding attribute XML gets the value written into
    // that XML by `write`; any other cell simply takes `plainValue`. A failed write is
    // reported under `source` and commits nothing, so the cell keeps its XML.
    std::optional<QString> CommitValue(const char* source,
                                       const std::function<HRESULT(AttributeValueWriter&)>& write,
                                       const QString& plainValue) const;

    CTreeList& list;

private:
    int row;
    int column;
    QString cellText;
    int controlId;
    QPersistentModelIndex cell; // follows the row when rows above it come and go
    bool cancelled = false;
    bool finished = false;
};
