/*
 * Supplies the column lists of the folder and pipe views. It holds default column definitions and
 * the fields a user may choose, with helpers that move an attribute name in and out of a stored
 * XML attribute fragment. It also parses column widths and builds the <Columns> request text. Each
 * table exists once per list, chosen by comparing with ColumnList::Folder, so any other value gets
 * the pipe tables.
 */
#include "views/folder/columns/column_definition.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <algorithm>
#include <climits>

std::string_view ColumnListKey(ColumnList list) {
    return list == ColumnList::Folder ? kFolderColumnsKey : kPipeColumnsKey;
}

const std::vector<ColumnDefinition>& DefaultColumns(ColumnList list) {
    // Widths are kept as text and read by ColumnWidth; the fourth field is empty for every default
    // column.
    static const std::vector<ColumnDefinition> folder{
        {"Name", "DisplayName", "130", ""},
        {"Class", "Class", "150", ""},
        {"OID", "OID", "60", ""},
        {"In Scope", "In Scope", "100", ""},
        {"Claim Status", "Claim Status", "120", ""},
        {"Claimed By", "Claimed By", "120", ""},
        {"Shared", "Shared", "100", ""},
    };
    static const std::vector<ColumnDefinition> pipe{
        {"Order", "Order", "60", ""},
        {"Type", "Type", "60", ""},
        {"Name", "DisplayName", "100", ""},
        {"Class", "Class", "100", ""},
        {"OID", "OID", "50", ""},
        {"Nominal Bore", "NominalBore", "80", ""},
        {"Material Code", "MaterialCode", "80", ""},
        {"Fluid Code", "FluidCode", "80", ""},
    };
    return list == ColumnList::Folder ? folder : pipe;
}

const std::vector<std::string>& AvailableFields(ColumnList list) {
    // Locked, Locked By and Clone can be chosen, but they are not among the default folder
    // columns.
    static const std::vector<std::string> folder{
        "Name",  "Class",  "OID",      "Locked",       "Locked By",
        "Clone", "Shared", "In Scope", "Claim Status", "Claimed By",
    };
    static const std::vector<std::string> pipe{
        "Order", "Type", "Name", "Class", "OID", "Nominal Bore", "Material Code", "Fluid Code",
    };
    return list == ColumnList::Folder ? folder : pipe;
}

bool IsAttributeColumn(const ColumnDefinition& column) {
    return platform::IEquals(column.type, kAttributeColumnType);
}

std::string AttribDataFor(std::string_view attributeName) {
    // Escaping keeps a quote in the name from ending the attribute value. The case written is
    // always Design.
    return "Attribute=\"" + platform::EscapeXmlAttribute(attributeName) + "\" Case=\"Design\"";
}

std::string AttributeNameOf(std::string_view attribData) {
    pugi::xml_document document;
    // Wrapping the fragment in an element lets the XML parser read it. An unreadable fragment, or
    // one without Attribute, gives an empty name.
    if (!platform::LoadXml("<Attr " + std::string(attribData) + " />", document)) {
        return {};
    }
    return document.document_element().attribute("Attribute").value();
}

int ColumnWidth(const ColumnDefinition& column) {
    // The parsed value is clamped to 0..INT_MAX before the cast, so a negative value gives 0 and
    // one above INT_MAX gives INT_MAX instead of wrapping.
    return static_cast<int>(
        std::clamp(platform::ParseLeadingLong(column.width), 0L, static_cast<long>(INT_MAX)));
}

std::string BuildColumnRequest(const std::vector<ColumnDefinition>& columns) {
    std::string request = "<Columns>";
    // ColIDs count from 1 in list order whatever the type, so three columns get ColID 1, 2 and 3.
    int columnId = 1;
    for (const ColumnDefinition& column : columns) {
        // AttribData is a stored fragment of XML attributes and goes in as it is; a Type
        // is plain text and is escaped, so no stored value can reshape the request.
        if (IsAttributeColumn(column)) {
            request += platform::Format("<Column ColID=\"%d\" Type=\"Attribute\" %s />", columnId,
                                        column.attribData.c_str());
        } else {
            request += platform::Format("<Column ColID=\"%d\" Type=\"%s\"/>", columnId,
                                        platform::EscapeXmlAttribute(column.type).c_str());
        }
        ++columnId;
    }
    return request + "</Columns>";
}
