#include "workspace_server/services/queries/query_reply_writer.h"

#include "platform/xml.h"
#include "workspace_server/model/data_type.h"

#include <cstdio>

namespace workspace_server {

namespace {

// Most values need no escaping: they are appended as they are, and only the rare one
// with markup characters goes through the escaping helpers.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    std::string_view special = attribute ? "&<>\"'\r\n\t" : "&<>\r";
    if (text.find_first_of(special) == std::string_view::npos) {
        out.append(text);
    } else {
        out.append(attribute ? platform::EscapeXmlAttribute(text) : platform::EscapeXmlText(text));
    }
}

} // namespace

QueryReplyWriter::QueryReplyWriter(std::string& out) : out_(out) {
    out_.clear();
}

void QueryReplyWriter::Begin(std::string_view className, std::size_t rows, bool truncated,
                             std::size_t expectedSize) {
    out_.reserve(expectedSize);
    Append("<QueryResult");
    Attribute("Class", className);
    Attribute("Rows", std::to_string(rows));
    Attribute("Truncated", truncated ? "True" : "False");
    // A line per row: a reply of many thousand rows stays readable, and quick to show in
    // a text box, which lays out one line at a time.
    Append(">\n");
}

void QueryReplyWriter::Columns(const std::vector<QueryColumn>& columns) {
    Append("<Columns>");
    for (const QueryColumn& column : columns) {
        Append("<Column");
        Attribute("Name", column.name);
        Attribute("Type", DataTypeName(column.term.type));
        if (column.term.kind == QueryTerm::Kind::Attribute) {
            Attribute("Case", column.term.caseName);
        }
        if (!column.term.unit.empty()) {
            Attribute("Unit", column.term.unit);
        }
        Append("/>");
    }
    Append("</Columns>\n");
}

void QueryReplyWriter::BeginRow(Oid oid) {
    char text[48];
    int length = std::snprintf(text, sizeof text, "<Row OID=\"%d\">", oid);
    Append(std::string_view(text, static_cast<std::size_t>(length)));
}

void QueryReplyWriter::Value(std::string_view text, std::string_view unit, std::string_view prefix,
                             std::string_view postfix) {
    Append("<Value");
    if (!unit.empty()) {
        Attribute("Unit", unit);
    }
    if (!prefix.empty()) {
        Attribute("Prefix", prefix);
    }
    if (!postfix.empty()) {
        Attribute("Postfix", postfix);
    }
    Append(">");
    AppendEscaped(out_, text, false);
    Append("</Value>");
}

void QueryReplyWriter::NoValue() {
    Append("<Value/>");
}

void QueryReplyWriter::EndRow() {
    Append("</Row>\n");
}

void QueryReplyWriter::End() {
    Append("</QueryResult>");
}

void QueryReplyWriter::Attribute(std::string_view name, std::string_view value) {
    Append(" ");
    Append(name);
    Append("=\"");
    AppendEscaped(out_, value, true);
    Append("\"");
}

} // namespace workspace_server
