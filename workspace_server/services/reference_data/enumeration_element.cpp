/*
 * Writes one enumeration as an "Enumeration" element with one "Option" child per option, in stored
 * order; Text builds it in a fresh document and renders only that element.
 */
#include "workspace_server/services/reference_data/enumeration_element.h"

#include "platform/xml.h"
#include "workspace_server/model/enumeration_store.h"

namespace workspace_server {

void EnumerationElement::Append(pugi::xml_node parent, const Enumeration& enumeration) {
    pugi::xml_node element = parent.append_child("Enumeration");
    element.append_attribute("Name") = enumeration.name.c_str();
    for (std::size_t i = 0; i < enumeration.options.size(); ++i) {
        pugi::xml_node option = element.append_child("Option");
        option.append_attribute("Option") = enumeration.options[i].c_str();
        // isExtension is read at the same index as options, so it must be at least as long; each
        // flag is written as "True" or "False".
        option.append_attribute("IsExtension") = enumeration.isExtension[i] ? "True" : "False";
    }
}

std::string EnumerationElement::Text(const Enumeration& enumeration) {
    pugi::xml_document document;
    Append(document, enumeration);
    return platform::XmlToString(document.document_element());
}

} // namespace workspace_server
