/*
 * Serialises a table model into the attributes message the document writes back. BuildTableMessage
 * walks the columns left to right and, within each, the rows top to bottom, converting each cell
 * with CellValue. The first cell refused stops the build, and CoercionMessage supplies the text
 * for error. Each column becomes one Attribute whose vector holds every row, so its Count always
 * equals the grid's row count.
 */
#include "dialogs/attributes/table_message.h"

#include "dialogs/attributes/table_model.h"
#include "foundation/com_exception.h"
#include "foundation/variant_util.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <QString>
#include <cmath>

namespace {

// The cell as the XML value text of its column's type; nothing when it does not fit.
// An empty cell stays empty whatever the type.
std::optional<std::string> CellValue(const std::string& dataType, const std::string& text) {
    if (text.empty()) {
        return text;
    }
    if (dataType == "Real") {
        const std::optional<double> number = platform::ParseDoubleExact(text);
        if (!number || !std::isfinite(*number)) {
            return std::nullopt;
        }
        // The parsed number is written back through FormatDouble, so the stored text is the
        // formatter's form rather than what was typed; NaN and infinities are refused.
        return platform::FormatDouble(*number);
    }
    if (dataType == "Integer") {
        bool ok = false;
        // Surrounding spaces are trimmed and only base 10 is read: " 42 " becomes "42", while
        // "4.5" or "0x10" is refused.
        const int number = QString::fromStdString(text).trimmed().toInt(&ok, 10);
        return ok ? std::optional<std::string>(std::to_string(number)) : std::nullopt;
    }
    if (dataType == "Boolean") {
        try {
            // ParseBool throws on text it does not recognise, and that is turned into a refusal.
            return VariantUtil::ParseBool(text.c_str()) ? "1" : "0";
        } catch (const VXComException&) {
            return std::nullopt;
        }
    }
    return text;
}

const char* CoercionMessage(const std::string& dataType) {
    if (dataType == "Real") {
        return "Value cannot be coerced to a real number";
    }
    if (dataType == "Integer") {
        return "Value cannot be coerced to a integer";
    }
    if (dataType == "Boolean") {
        return "Value cannot be coerced to a boolean";
    }
    return "Value cannot be coerced to a string";
}

} // namespace

std::optional<std::string> BuildTableMessage(std::int32_t tableOid, const std::string& caseName,
                                             const CTableModel& model, std::string& error) {
    // Case name, column names, types, units and data are all escaped; the type also serves as the
    // element name of each vector entry.
    std::string message = platform::Format("<Attributes OID = \"%d\" ClassView=\"\" >", tableOid) +
                          "<Case Name =\"" + platform::EscapeXmlAttribute(caseName) + "\" >";
    const int rows = model.rowCount();
    for (int column = 0; column < model.columnCount(); ++column) {
        const TableColumn& header = model.Columns()[column];
        const std::string type = platform::EscapeXmlAttribute(header.dataType);
        message += "<Attribute Name=\"" + platform::EscapeXmlAttribute(header.name) +
                   "\" DataType=\"" + type + "\" Multiplicity=\"n\" >" +
                   platform::Format("<Vector Count = \"%d\">", rows);
        for (int row = 0; row < rows; ++row) {
            const std::optional<std::string> value =
                CellValue(header.dataType, model.Cell(row, column).toUtf8().toStdString());
            if (!value) {
                error = CoercionMessage(header.dataType);
                return std::nullopt;
            }
            message += "<" + type + platform::Format(" Index =\"%d\"", row) + " Data =\"" +
                       platform::EscapeXmlAttribute(*value) + "\" Units =\"" +
                       platform::EscapeXmlAttribute(header.units) + "\"/>";
        }
        message += "</Vector></Attribute>";
    }
    return message + "</Case></Attributes>";
}
