/*
 * Turns the client's XML column request into FolderColumn values, one for each child element of
 * the "Columns" root, in document order. Each column's Type is matched without regard to letter
 * case, first against "Attribute", then against the fixed fields' names, then against the pipe
 * list's column names. The pipe list's column names map onto attributes of the pipe components.
 */
#include "workspace_server/services/folders/column_request.h"

#include "platform/hresult.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/services/core/request_values.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/fixed_fields.h"

namespace workspace_server {

namespace {

struct PipeColumnName {
    std::string_view type;
    std::string_view attribute;
};

// The pipe list's columns that show an attribute of the pipe components.
constexpr PipeColumnName kPipeColumns[] = {
    {"NominalBore", "NominalBore"},   {"Nominal Bore", "NominalBore"},
    {"MaterialCode", "MaterialCode"}, {"Material Code", "MaterialCode"},
    {"FluidCode", "FluidCode"},       {"Fluid Code", "FluidCode"},
};

constexpr std::string_view kAttributeType = "Attribute";

FolderColumn ReadColumn(const pugi::xml_node& element) {
    std::string_view type = element.attribute("Type").value();
    FolderColumn column;
    if (platform::IEquals(type, kAttributeType)) {
        column.source = FolderColumn::Source::Attribute;
        column.attribute = element.attribute("Attribute").value();
        column.caseName = element.attribute("Case").value();
        // An attribute column without an Attribute name cannot be looked up, so it is turned into
        // Unknown, but it still keeps its place among the columns.
        if (column.attribute.empty()) {
            column.source = FolderColumn::Source::Unknown;
        }
        return column;
    }
    if (std::optional<FixedField> field = FixedFieldNamed(type)) {
        column.source = FolderColumn::Source::Fixed;
        column.field = *field;
        return column;
    }
    for (const PipeColumnName& pipe : kPipeColumns) {
        if (platform::IEquals(type, pipe.type)) {
            column.source = FolderColumn::Source::Attribute;
            // Pipe columns read the default case because caseName stays empty; for example,
            // Type="Nominal Bore" gives an attribute column for "NominalBore".
            column.attribute = pipe.attribute;
            return column;
        }
    }
    // A Type that matches none of the three lists falls through as Source::Unknown, so every
    // element still yields one column in request order.
    return column;
}

} // namespace

std::vector<FolderColumn> ReadColumnRequest(std::string_view text) {
    std::vector<FolderColumn> columns;
    if (IsBlankRequest(text)) {
        return columns;
    }
    pugi::xml_document document;
    ParseRequest(text, document);
    pugi::xml_node root = document.document_element();
    if (platform::BaseName(root) != "Columns") {
        ThrowServiceError(E_INVALIDARG, "The column request is not a \"Columns\" element");
    }
    for (pugi::xml_node element : root.children()) {
        // Text, comment and other non-element children are skipped, and they do not count toward
        // the column limit.
        if (element.type() != pugi::node_element) {
            continue;
        }
        // The check runs before the push, so exactly kMaxFolderColumns (256) columns pass, while a
        // 257th element fails the whole request.
        if (columns.size() == kMaxFolderColumns) {
            ThrowServiceError(E_INVALIDARG, "The column request asks for more than " +
                                                std::to_string(kMaxFolderColumns) + " columns");
        }
        columns.push_back(ReadColumn(element));
    }
    return columns;
}

} // namespace workspace_server
