/*
 * Converts OIDs between the forms the server exchanges with the document: variant arrays with
 * lower bound 1, OID list XML and paste request text. Each function stands alone and shares no
 * state.
 */
#include "document/doc_support.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <pugixml.hpp>

namespace document_support {

std::shared_ptr<platform::VariantArray> MakeOidArray(const std::vector<std::int32_t>& oids) {
    // Lower bound 1 with one slot per OID, so the index starts at 1: {7, 9} becomes Put(1, 7),
    // Put(2, 9).
    auto array = std::make_shared<platform::VariantArray>(1, oids.size());
    std::int32_t index = 1;
    for (std::int32_t oid : oids) {
        array->Put(index++, platform::Variant(oid));
    }
    return array;
}

std::vector<std::int32_t> ReadOidArray(const platform::VariantArray& oids) {
    std::vector<std::int32_t> result;
    // A failed conversion throws, so the caller never gets a partial list.
    result.reserve(oids.Count());
    for (const platform::Variant& item : oids.Items()) {
        platform::Variant converted;
        platform::ThrowIfFailed(platform::ChangeType(item, platform::VarType::Int32, converted));
        result.push_back(converted.Int());
    }
    return result;
}

std::vector<std::int32_t> ReadOidList(const std::string& oidList) {
    std::vector<std::int32_t> result;
    pugi::xml_document document;
    // Text that cannot be loaded gives the same empty result as a list with no children, so
    // callers cannot tell the two apart.
    if (!platform::LoadXml(oidList, document) || !document.document_element()) {
        return result;
    }
    for (pugi::xml_node child : document.document_element().children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        result.push_back(static_cast<std::int32_t>(
            platform::ParseLeadingLong(child.attribute("Value").value())));
    }
    return result;
}

std::string PasteRequest(std::int32_t targetFolderOid, std::int32_t pasteType,
                         const std::string& items) {
    // Target and paste type are written as decimal numbers and the items follow unescaped: (12, 2,
    // `<O OID="5"/>`) gives `<PasteObjects ToFolderOID="12" PasteType="2"><O
    // OID="5"/></PasteObjects>`.
    std::string request = platform::Format("<PasteObjects ToFolderOID=\"%d\" PasteType=\"%d\">",
                                           targetFolderOid, pasteType);
    request += items;
    request += "</PasteObjects>";
    return request;
}

} // namespace document_support
