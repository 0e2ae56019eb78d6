#pragma once

#include <QString>
#include <string>
#include <string_view>

class CZOVezazuzeDoc;
class QWidget;

// A table cell is edited in the table editor dialog rather than in place.
namespace attribute_cell {

struct TableEditRequest {
    QString title;       // "Table Editor - " and the attribute name
    std::string caseXml; // the cell's element inside its case
};

TableEditRequest MakeTableEditRequest(std::string_view attributeName, std::string_view caseName,
                                      std::string_view elementXml);

// Runs the table editor modally.
void RunTableEditor(CZOVezazuzeDoc& document, const TableEditRequest& request, QWidget* parent);

} // namespace attribute_cell
