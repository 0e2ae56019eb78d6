/*
 * Rewrites a cell's attribute element into the update message for one object and one case.
 */
#include "views/attributes/attribute_cell_update.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "views/attributes/attribute_cell_xml.h"

namespace attribute_cell {

std::string UpdateMessage(std::int32_t oid, std::string_view cellXml, std::string_view caseName,
                          std::string_view listClassView) {
    pugi::xml_document document;
    pugi::xml_node attribute = Load(cellXml, document);
    // A cell that does not parse, or whose root is not an Attribute, yields an empty message.
    if (!attribute)
        return {};
    std::string classView = ClassView(attribute);
    if (classView.empty())
        classView = listClassView;
    // Value copies are removed before the element is serialised, and an "x" row is relabelled "n"
    // so that it reads as the vector with one element.
    DropValueCopies(attribute);
    if (IsElementRow(attribute))
        attribute.attribute("Multiplicity").set_value(kVector);
    return platform::Format("<?xml version=\"1.0\"?><Attributes OID = \"%d\" ClassView=\"%s\" >"
                            "<Case Name=\"%s\">",
                            oid, platform::EscapeXmlAttribute(classView).c_str(),
                            platform::EscapeXmlAttribute(caseName).c_str()) +
           platform::XmlToString(attribute) + "</Case></Attributes>";
}

} // namespace attribute_cell
