// The folder services' column request: any text is a list of columns or E_INVALIDARG.
#include "workspace_server/services/folders/column_request.h"

#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/fuzz_workspace.h"

namespace {

int FuzzColumnRequest(const std::uint8_t* data, std::size_t size) {
    // A StorageError thrown by the reader ends the input as an ordinary refusal.
    fuzz::RunExpectingServiceErrors([&] {
        std::vector<workspace_server::FolderColumn> columns =
            workspace_server::ReadColumnRequest(fuzz::Text(data, size));
        // Whatever the input's length, the reader must never return more than kMaxFolderColumns
        // columns.
        fuzz::Check(columns.size() <= workspace_server::kMaxFolderColumns,
                    "a column request holds at most the column limit");
        for (const workspace_server::FolderColumn& column : columns) {
            const bool isAttribute =
                column.source == workspace_server::FolderColumn::Source::Attribute;
            // The inequality checks both directions at once: attribute columns must have a
            // nonempty attribute name, and every other source an empty one.
            fuzz::Check(isAttribute != column.attribute.empty(),
                        "exactly the attribute columns name an attribute");
        }
    });
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(column_request, FuzzColumnRequest);
