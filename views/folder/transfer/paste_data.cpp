/*
 * Builds and reads the paste data text. The list writer and the tree writer both put the
 * workspace, escaped for an XML attribute, and the source folder OID on the root element. Read
 * parses the XML back into just those two values. ClipboardBytes and FromClipboardBytes pass the
 * text through the clipboard block encoding that both the clipboard and drags use.
 */
#include "views/folder/transfer/paste_data.h"

#include "document/clipboard_block.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <charconv>

namespace {

// The whole text must parse as a 32-bit integer: "-3" gives -3, while "12a", "+5", "" and
// "4294967296" give nothing, the last one because it overflows.
std::optional<std::int32_t> WholeInteger(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string PasteData::ForList(const std::string& workspace, std::int32_t fromFolderOid,
                               const std::vector<std::int32_t>& objects) {
    std::string text =
        platform::Format("<PasteData FromWorkspace = \"%s\" FromFolderOID = \"%d\" >",
                         platform::EscapeXmlAttribute(workspace).c_str(), fromFolderOid);
    // Object OIDs follow in the given order; an empty list gives a root element with no Object
    // children.
    for (std::int32_t oid : objects) {
        text += platform::Format("<Object OID=\"%d\" />", oid);
    }
    return text + "</PasteData>";
}

std::string PasteData::ForTreeFolder(const std::string& workspace, std::int32_t parentFolderOid,
                                     std::int32_t folderOid) {
    return platform::Format(
        "<PasteData FromWorkspace = \"%s\" FromFolderOID=\"%d\"><Object OID=\"%d\" /></PasteData>",
        platform::EscapeXmlAttribute(workspace).c_str(), parentFolderOid, folderOid);
}

std::optional<PasteData> PasteData::Read(const std::string& text) {
    pugi::xml_document document;
    if (!platform::LoadXml(text, document)) {
        return std::nullopt;
    }
    pugi::xml_node root = document.document_element();
    pugi::xml_attribute workspace = root.attribute("FromWorkspace");
    pugi::xml_attribute folder = root.attribute("FromFolderOID");
    if (!workspace || !folder) {
        return std::nullopt;
    }
    std::optional<std::int32_t> folderOid = WholeInteger(folder.value());
    if (!folderOid) {
        return std::nullopt;
    }
    return PasteData{workspace.value(), *folderOid};
}

std::vector<std::uint8_t> PasteData::ClipboardBytes(const std::string& text) {
    return clipboard_block::FromText(text);
}

std::string PasteData::FromClipboardBytes(const std::vector<std::uint8_t>& bytes) {
    return clipboard_block::TextOf(bytes);
}
