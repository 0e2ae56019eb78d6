/*
 * Holds the end-of-edit logic that the cell editors share. CancelEdit marks the edit cancelled and
 * moves the focus to the list. The focus loss that follows reaches FinishEdit, which passes the
 * list either no value or the value; CommitValue writes that value into attribute XML when the
 * cell holds some.
 */
#include "controls/grid_cell_editor.h"

#include "controls/attribute_value_writer.h"
#include "controls/tree_list.h"
#include "foundation/com_exception.h"

CGridCellEditor::CGridCellEditor(CTreeList& owner, int cellRow, int cellColumn, QString text,
                                 int id)
    : list(owner), row(cellRow), column(cellColumn), cellText(std::move(text)), controlId(id),
      cell(owner.Model().index(cellRow, cellColumn)) {}

void CGridCellEditor::CancelEdit() {
    // The flag is set before the focus moves, because moving it triggers the editor's focus-out
    // and so FinishEdit, which must already see it.
    cancelled = true;
    ReturnFocusToList();
}

void CGridCellEditor::ReturnFocusToList() {
    list.setFocus(Qt::OtherFocusReason);
}

void CGridCellEditor::FinishEdit(QWidget& editor,
                                 const std::function<std::optional<QString>()>& value) {
    if (finished)
        return;
    finished = true;
    // The persistent index turns invalid once its row is removed. The list is then passed no
    // value, so it only closes the editor.
    if (!cell.isValid()) {
        list.EndCellEdit(&editor, -1, column, std::nullopt);
        return;
    }
    list.EndCellEdit(&editor, cell.row(), column, cancelled ? std::nullopt : value());
}

std::optional<QString>
CGridCellEditor::CommitValue(const char* source,
                             const std::function<HRESULT(AttributeValueWriter&)>& write,
                             const QString& plainValue) const {
    AttributeValueWriter writer;
    if (!writer.Load(cellText.toStdString()))
        return plainValue;
    const HRESULT hr = write(writer);
    if (Failed(hr)) {
        VXComException scope(source);
        scope.SetError(VX_HERE, hr);
        scope.Display(0);
        return std::nullopt;
    }
    return QString::fromStdString(writer.Xml());
}
