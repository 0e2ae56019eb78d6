/*
 * Builds the title and the case XML that the table editor needs, and runs the editor on them.
 */
#include "views/attributes/attribute_cell_table_editor.h"

#include "dialogs/attributes/table_editor.h"
#include "platform/text.h"
#include "platform/xml.h"

namespace attribute_cell {

TableEditRequest MakeTableEditRequest(std::string_view attributeName, std::string_view caseName,
                                      std::string_view elementXml) {
    TableEditRequest request;
    request.title = QStringLiteral("Table Editor - ") +
                    QString::fromUtf8(attributeName.data(), qsizetype(attributeName.size()));
    // Only the case name is escaped; the element XML goes in verbatim, so it must already be well
    // formed.
    request.caseXml = platform::Format("<Case Name = \"%s\" Local = \"False\">",
                                       platform::EscapeXmlAttribute(caseName).c_str()) +
                      std::string(elementXml) + "</Case>";
    return request;
}

void RunTableEditor(CZOVezazuzeDoc& document, const TableEditRequest& request, QWidget* parent) {
    CTableEditor editor(document, request.title, request.caseXml, parent);
    // exec blocks until the dialog closes, and its result is not used.
    editor.exec();
}

} // namespace attribute_cell
