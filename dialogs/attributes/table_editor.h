#pragma once

#include "dialogs/attributes/table_model.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <map>
#include <string>

class CTableList;
class CZOVezazuzeDoc;
class QPushButton;

// "Table Editor": the table object that an attribute holds, in the case of the cell it
// was opened from, as a grid. OK writes the whole table of that case back in one message;
// a cell that does not fit its column keeps the dialog open.
class CTableEditor : public QDialog {
    Q_OBJECT

public:
    // `caseXml` is the cell's attribute element inside its `Case` element.
    CTableEditor(CZOVezazuzeDoc& document, const QString& title, const std::string& caseXml,
                 QWidget* parent = nullptr);

    CTableList* List() const { return list_; }
    CTableModel& Model() { return model_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* AddRowButton() const { return addRowButton_; }
    QPushButton* RemoveRowButton() const { return removeRowButton_; }
    std::int32_t TableOid() const { return tableOid_; }
    const std::string& CaseName() const { return caseName_; }

    // OnOK.
    void accept() override;

private:
    void OnInitDialog(const std::string& caseXml);
    // The choices of a column's cells, asked of the server once per column.
    QStringList Choices(int column);

    CZOVezazuzeDoc& document_;
    CTableModel model_;
    std::int32_t tableOid_ = 0;
    std::string caseName_;
    std::map<int, QStringList> choices_;
    CTableList* list_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* addRowButton_ = nullptr;
    QPushButton* removeRowButton_ = nullptr;
};
