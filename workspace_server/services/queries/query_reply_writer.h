#pragma once

#include "workspace_server/model/model_types.h"
#include "workspace_server/services/queries/query_plan.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace workspace_server {

// Writes the "QueryResult" reply straight into a text buffer, escaping every value, so
// that a reply of tens of thousands of rows needs no document and no text per cell:
//   <QueryResult Class=".." Rows="2" Truncated="False">
//     <Columns><Column Name=".." Type=".." Case=".." Unit=".."/>..</Columns>
//     <Row OID="42"><Value>..</Value><Value Unit="kPag">..</Value><Value/></Row>
//   </QueryResult>
class QueryReplyWriter {
public:
    // Clears the buffer but keeps its memory, so a buffer reused across requests stops
    // growing after the first large one.
    explicit QueryReplyWriter(std::string& out);

    void Begin(std::string_view className, std::size_t rows, bool truncated,
               std::size_t expectedSize);
    void Columns(const std::vector<QueryColumn>& columns);
    void BeginRow(Oid oid);
    // A value; the unit, prefix and postfix are written only when not empty.
    void Value(std::string_view text, std::string_view unit = {}, std::string_view prefix = {},
               std::string_view postfix = {});
    // A value the object does not have.
    void NoValue();
    void EndRow();
    void End();

private:
    void Attribute(std::string_view name, std::string_view value);
    void Append(std::string_view text) { out_.append(text); }

    std::string& out_;
};

} // namespace workspace_server
