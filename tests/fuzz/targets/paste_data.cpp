// The paste data of the object list and the folder tree: the reader takes any text, what it
// reads is written back and read the same, and the clipboard bytes keep their text.
#include "views/folder/transfer/paste_data.h"

#include "tests/fuzz/fuzz_target.h"

namespace {

void CheckTextSurvivesWriting(const std::string& text) {
    std::optional<PasteData> read = PasteData::Read(text);
    if (!read) {
        return;
    }
    std::optional<PasteData> again =
        PasteData::Read(PasteData::ForList(read->fromWorkspace, read->fromFolderOid, {7, 8}));
    fuzz::Check(again && again->fromWorkspace == read->fromWorkspace &&
                    again->fromFolderOid == read->fromFolderOid,
                "written paste data reads back the same source");
}

void CheckClipboardBytes(const std::uint8_t* data, std::size_t size) {
    const std::string text = PasteData::FromClipboardBytes({data, data + size});
    const std::string again = PasteData::FromClipboardBytes(PasteData::ClipboardBytes(text));
    fuzz::Check(again == text, "clipboard bytes keep the text they were made of");
}

int FuzzPasteData(const std::uint8_t* data, std::size_t size) {
    CheckTextSurvivesWriting(std::string(fuzz::Text(data, size)));
    CheckClipboardBytes(data, size);
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(paste_data, FuzzPasteData);
