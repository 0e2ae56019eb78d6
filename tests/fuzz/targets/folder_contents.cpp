// The client's folder contents reader: any reply is rows or none. Only a row's first cell
// carries an icon, and the rows' ranks by first text are distinct places among them.
#include "tests/fuzz/fuzz_target.h"
#include "views/folder/list/folder_contents_reader.h"

#include <set>

namespace {

int FuzzFolderContents(const std::uint8_t* data, std::size_t size) {
    const bool templateContainers = size > 0 && (data[0] & 1);
    CFolderContentsReader reader(
        [templateContainers](const std::string&) { return templateContainers; });
    FolderContents contents = reader.Read(fuzz::Text(data, size));
    std::set<std::uint32_t> ranks;
    for (const FolderRow& row : contents.rows) {
        if (row.firstTextRank != FolderRow::kUnranked) {
            fuzz::Check(row.firstTextRank < contents.rows.size() &&
                            ranks.insert(row.firstTextRank).second,
                        "ranks are distinct places among the rows");
        }
        for (std::size_t cell = 1; cell < row.cells.size(); ++cell) {
            fuzz::Check(row.cells[cell].image == -1, "only the first cell carries an icon");
        }
    }
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(folder_contents, FuzzFolderContents);
