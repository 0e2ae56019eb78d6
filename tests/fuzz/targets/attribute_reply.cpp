// The client's attribute replies: the attributes view's reply and the history reply. Any
// text reads as a reply or as nothing; each row is found again by its name, and every case
// element the view keeps is XML the cell editors can load.
#include "dialogs/attributes/attribute_history_reply.h"
#include "platform/xml.h"
#include "tests/fuzz/fuzz_target.h"
#include "views/attributes/attribute_tree_list_reply.h"

namespace {

void CheckRows(const AttributeTreeListReply& reply) {
    for (int row = 0; row < reply.RowCount(); ++row) {
        fuzz::Check(reply.RowOf(reply.Cell(row, AttributeTreeListReply::kName)) == row,
                    "each row is found again by its name");
        for (std::size_t shown = 0; shown < reply.ShownCases().size(); ++shown) {
            const std::string xml = reply.CaseXml(row, static_cast<int>(shown));
            pugi::xml_document element;
            fuzz::Check(xml.empty() || platform::LoadXml(xml, element).ok,
                        "a kept case element is XML");
        }
        reply.Image(row);
        reply.IsExpandable(row);
    }
}

int FuzzAttributeReply(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    const std::string text(fuzz::Text(data, size));
    AttributeTreeListReply reply;
    if (reply.Read(text, flags & 1, flags & 2)) {
        CheckRows(reply);
    }
    ReadAttributeHistory(text);
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(attribute_reply, FuzzAttributeReply);
