/*
 * Parses the XML of each datasheet page into a DatasheetPage and gives a row's value together with
 * its unit for display. Read checks the root element, then copies the root's attributes and those
 * of each Row child. ReadAll reads the texts in the given order and lets the first damaged page's
 * error end the whole read.
 */
#include "workspace_server/client_tools/datasheet_page.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/services/core/service_operation.h"

#include <pugixml.hpp>

namespace workspace_server {

std::string DatasheetRow::Display() const {
    // The unit is added only when both the value and the unit are non-empty: "12" and "bar" give
    // "12 bar", while an empty value stays empty.
    return unit.empty() || value.empty() ? value : value + " " + unit;
}

DatasheetPage DatasheetPage::Read(std::string_view text) {
    pugi::xml_document document;
    platform::XmlLoadResult loaded = platform::LoadXml(text, document);
    pugi::xml_node root = document.document_element();
    // A text that does not load and a document with another root element fail alike, with E_FAIL
    // and the same message.
    if (!loaded || platform::BaseName(root) != "DatasheetPage") {
        ThrowServiceError(E_FAIL, "A page of the datasheet is damaged: it is not a datasheet page");
    }
    // An absent attribute comes out as an empty string, because pugixml's value() returns an empty
    // string for a missing attribute.
    DatasheetPage page{
        .datasheet = root.attribute("Datasheet").value(),
        .documentNumber = root.attribute("DocumentNumber").value(),
        .templateName = root.attribute("Template").value(),
        .page = root.attribute("Page").value(),
        .pages = root.attribute("Pages").value(),
        .object = root.attribute("Object").value(),
        .objectOid = root.attribute("ObjectOid").value(),
        .className = root.attribute("Class").value(),
        .caseName = root.attribute("Case").value(),
        .revision = root.attribute("Revision").value(),
        .status = root.attribute("Status").value(),
        .rows = {},
    };
    for (pugi::xml_node row : root.children()) {
        // Text, comments and other elements are skipped, so the rows keep their document order.
        if (row.type() == pugi::node_element && platform::BaseName(row) == "Row") {
            page.rows.push_back({
                .section = row.attribute("Section").value(),
                .name = row.attribute("Name").value(),
                .label = row.attribute("Label").value(),
                .value = row.attribute("Value").value(),
                .unit = row.attribute("Unit").value(),
            });
        }
    }
    return page;
}

std::vector<DatasheetPage> DatasheetPage::ReadAll(const std::vector<std::string>& texts) {
    std::vector<DatasheetPage> pages;
    // One page per text, so the final size is known in advance.
    pages.reserve(texts.size());
    for (const std::string& text : texts) {
        pages.push_back(Read(text));
    }
    return pages;
}

} // namespace workspace_server
