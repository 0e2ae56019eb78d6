#pragma once

#include <string>
#include <string_view>
#include <vector>

// One configured column of the object list. Width is kept as the stored text so that a
// column page round trip writes back what it read; Type is a fixed field name or
// "Attribute", and AttribData the attribute selection of an "Attribute" column.
struct ColumnDefinition {
    std::string displayName;
    std::string type;
    std::string width;
    std::string attribData;

    friend bool operator==(const ColumnDefinition&, const ColumnDefinition&) = default;
};

// The two column lists a user keeps: the folder view's and the pipe view's.
enum class ColumnList { Folder, Pipe };

inline constexpr std::string_view kFolderColumnsKey = "ZOVezazuze\\Settings\\FolderColumns";
inline constexpr std::string_view kPipeColumnsKey = "ZOVezazuze\\Settings\\PipePageColumns";
inline constexpr std::string_view kAttributeColumnType = "Attribute";

std::string_view ColumnListKey(ColumnList list);
// The columns a first start writes.
const std::vector<ColumnDefinition>& DefaultColumns(ColumnList list);
// The fixed fields the column page offers, in their order.
const std::vector<std::string>& AvailableFields(ColumnList list);

bool IsAttributeColumn(const ColumnDefinition& column);
// The attribute selection of an attribute column: Attribute="name" Case="Design", the
// name escaped so that it stays one attribute value.
std::string AttribDataFor(std::string_view attributeName);
// The attribute name an AttribData selects; empty when the text is not a well-formed
// attribute list or names no attribute.
std::string AttributeNameOf(std::string_view attribData);
// The column's width in pixels: the stored text's leading decimal number, 0 when there
// is none.
int ColumnWidth(const ColumnDefinition& column);

// The column request sent with every folder-contents request: "<Columns>", one
// element per column with its one-based ColID, "</Columns>".
std::string BuildColumnRequest(const std::vector<ColumnDefinition>& columns);
