#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The private clipboard format of the object list and the folder tree; both use the same
// name and so share one format.
inline constexpr const char* kPasteDataClipboardFormat = "ZOVezazuze clipboard Format";

// The paste data: the objects a copy or a drag carries, and where they come from. The list
// and the tree write it with different spacing; readers parse it as XML and use only the
// root element's "FromWorkspace" and "FromFolderOID".
struct PasteData {
    std::string fromWorkspace;
    std::int32_t fromFolderOid = 0;

    // The object list's form: one "Object" element per object, in list order.
    static std::string ForList(const std::string& workspace, std::int32_t fromFolderOid,
                               const std::vector<std::int32_t>& objects);
    // The folder tree's form: the folder under its parent.
    static std::string ForTreeFolder(const std::string& workspace, std::int32_t parentFolderOid,
                                     std::int32_t folderOid);

    // Nothing when the text is not XML or its root lacks either attribute, or
    // "FromFolderOID" is not a whole 32-bit integer.
    static std::optional<PasteData> Read(const std::string& text);

    // The bytes of the private format: the text as UTF-16 in the zero-filled clipboard
    // block. The clipboard and a drag carry the same bytes.
    static std::vector<std::uint8_t> ClipboardBytes(const std::string& text);
    static std::string FromClipboardBytes(const std::vector<std::uint8_t>& bytes);
};
