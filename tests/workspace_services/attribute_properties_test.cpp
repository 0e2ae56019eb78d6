/*
 * Tests ShowAttributeProperties, which returns one attribute of one object, for a case and unit
 * set, as an XML Attribute element for a properties dialog. Show calls it and parses the reply,
 * and Properties turns the element's Property children into a name-to-value map. The tests cover
 * real values with their unit options, enumerations, a single vector element and failure codes.
 * The last test covers the round trip: the element, edited, is wrapped in an Attributes message
 * and sent back through the fixture's Set.
 */
#include "platform/numbers.h"
#include "platform/text.h"
#include "tests/workspace_services/attribute_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <map>

using namespace attribute_test;
using workspace_server::ValueKey;

class AttributePropertiesTest : public AttributeServicesFixture {
protected:
    // index -1 asks for the whole attribute; a non-negative index asks for one element of a
    // vector.
    HRESULT Show(Oid oid, const std::string& attribute, const std::string& caseName, int index,
                 const std::string& unitSet, pugi::xml_document& document) {
        std::string reply;
        HRESULT hr = folders->ShowAttributeProperties(workspace, oid, attribute, caseName, "",
                                                      index, unitSet, reply);
        // A successful reply must be well-formed XML, and a failed call must leave reply empty.
        if (Succeeded(hr)) {
            EXPECT_TRUE(platform::LoadXml(reply, document)) << reply;
        } else {
            EXPECT_EQ(reply, "");
        }
        return hr;
    }

    static std::map<std::string, std::string> Properties(const pugi::xml_node& attribute) {
        std::map<std::string, std::string> properties;
        for (pugi::xml_node property : attribute.child("Properties").children("Property")) {
            // Through map::operator[], a repeated Property name keeps the last value.
            properties[property.attribute("Name").value()] = property.attribute("Value").value();
        }
        return properties;
    }
};

TEST_F(AttributePropertiesTest, RealValueComesWithItsUnitOptions) {
    pugi::xml_document document;
    ASSERT_EQ(Show(OidOf("P-101A"), "DesignPressure", "Design", -1, "US", document), S_OK)
        << LastError();
    pugi::xml_node attribute = document.document_element();
    EXPECT_STREQ(attribute.name(), "Attribute");
    EXPECT_STREQ(attribute.attribute("Name").value(), "DesignPressure");
    // The stored 2400 kPag shown in the US set: 2400 / 6.894757 ≈ 348.0906 psig, with psig as the
    // default unit.
    EXPECT_NEAR(*platform::ParseDoubleExact(attribute.attribute("Data").value()), 348.0906, 1e-4);
    EXPECT_STREQ(attribute.attribute("DefaultUOMName").value(), "psig");
    std::vector<std::string> options;
    for (pugi::xml_node option : attribute.children("UnitOption")) {
        options.emplace_back(option.attribute("UOMDisplayName").value());
    }
    // The options are the display names of the pressure units in this order, even though the US
    // set was asked for.
    EXPECT_EQ(options, (std::vector<std::string>{"kPa g", "barg", "psig"}));

    auto properties = Properties(attribute);
    EXPECT_EQ(properties["Name"], "DesignPressure");
    EXPECT_EQ(properties["Display Name"], "Design Pressure");
    EXPECT_EQ(properties["Data Type"], "Real");
    EXPECT_EQ(properties["Dimension"], "Pressure");
    EXPECT_EQ(properties["Defined By"], "ProcessPlantEquipment");
    EXPECT_EQ(properties["Case"], "Design");
    // Case names the case that was asked for, and Governing Case names the object's governing
    // case; here they differ.
    EXPECT_EQ(properties["Governing Case"], "Operating");
}

TEST_F(AttributePropertiesTest, EnumerationsSayWhetherTheyAreClosed) {
    pugi::xml_document material;
    // No case name is given here; the IsSet check below shows which case's value is reported then.
    ASSERT_EQ(Show(OidOf("P-101A"), "Material", "", -1, "SI", material), S_OK) << LastError();
    EXPECT_STREQ(material.document_element().attribute("Closed").value(), "True");
    std::vector<std::string> values;
    for (pugi::xml_node value : material.document_element().children("EnumerationValue")) {
        values.emplace_back(value.attribute("Value").value());
    }
    // A closed enumeration lists its allowed values in this order.
    EXPECT_EQ(values, (std::vector<std::string>{"CS", "SS304", "SS316", "Duplex", "Inconel"}));
    // The governing case is Operating, where P-101A has no material.
    EXPECT_STREQ(material.document_element().attribute("IsSet").value(), "0");

    pugi::xml_document fluid;
    ASSERT_EQ(Show(OidOf("E-101"), "ShellSideFluid", "Design", -1, "SI", fluid), S_OK);
    // An open enumeration says Closed False and still shows its stored value, "HC".
    EXPECT_STREQ(fluid.document_element().attribute("Closed").value(), "False");
    EXPECT_STREQ(fluid.document_element().attribute("Data").value(), "HC");
}

TEST_F(AttributePropertiesTest, VectorElementIsShownAsItsRow) {
    pugi::xml_document document;
    ASSERT_EQ(Show(OidOf("V-201"), "NozzleSizes", "Design", 2, "SI", document), S_OK)
        << LastError();
    pugi::xml_node attribute = document.document_element();
    // Asking for one element marks the attribute "x" and puts only that element in the Vector
    // (Count 1), keeping its own Index 2 rather than renumbering it.
    EXPECT_STREQ(attribute.attribute("Multiplicity").value(), "x");
    pugi::xml_node vector = attribute.child("Vector");
    EXPECT_EQ(vector.attribute("Count").as_int(), 1);
    EXPECT_EQ(vector.child("Real").attribute("Index").as_int(), 2);
    EXPECT_STREQ(vector.child("Real").attribute("Data").value(), "50");
    EXPECT_STREQ(attribute.attribute("DefaultUOMName").value(), "mm");

    pugi::xml_document whole;
    ASSERT_EQ(Show(OidOf("V-201"), "NozzleSizes", "Design", -1, "SI", whole), S_OK);
    EXPECT_EQ(whole.document_element().child("Vector").attribute("Count").as_int(), 4);
    // NozzleSizes has four elements, indexes 0 to 3, so index 4 is out of range.
    EXPECT_EQ(Show(OidOf("V-201"), "NozzleSizes", "Design", 4, "SI", whole), DISP_E_BADINDEX);
}

TEST_F(AttributePropertiesTest, FailuresNameTheReason) {
    pugi::xml_document document;
    Oid pump = OidOf("P-101A");
    // An unknown attribute, an unknown object, a case that does not apply to the pump (Upset), a
    // name that is no case (Shutdown) and an unknown unit set each give their own code.
    EXPECT_EQ(Show(pump, "Colour", "Design", -1, "SI", document), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Show(999999, "Service", "Design", -1, "SI", document),
              workspace_server::DB_E_NOTFOUND);
    EXPECT_EQ(Show(pump, "Service", "Upset", -1, "SI", document), E_INVALIDARG);
    EXPECT_EQ(Show(pump, "Service", "Shutdown", -1, "SI", document), E_INVALIDARG);
    EXPECT_EQ(Show(pump, "Service", "Design", -1, "Metric", document), E_INVALIDARG);
    // Closing the workspace makes an otherwise valid request fail with E_FAIL.
    embedded->Close();
    EXPECT_EQ(Show(pump, "Service", "Design", -1, "SI", document), E_FAIL);
}

TEST_F(AttributePropertiesTest, DialogSendsTheEnrichedElementBack) {
    // The dialog writes Data and the chosen unit on the element it was given and sends it
    // in a Case element.
    Oid pump = OidOf("P-101A");
    pugi::xml_document document;
    ASSERT_EQ(Show(pump, "DesignPressure", "Design", -1, "US", document), S_OK);
    pugi::xml_node attribute = document.document_element();
    // The dialog's edits: 500 in psig with the prefix max, written on the element that was shown
    // in the US set.
    attribute.attribute("Data") = "500";
    attribute.attribute("Units") = "psig";
    attribute.attribute("Prefix") = "max";
    std::string message = "<?xml version=\"1.0\"?>" +
                          platform::Format("<Attributes OID=\"%d\" ClassView=\"%s\">", pump, "") +
                          "<Case Name =\"Design\">" + platform::XmlToString(attribute) +
                          "</Case></Attributes>";
    ASSERT_EQ(Set(message), S_OK) << LastError();
    // Read back in the US set the value is 500 again, while the stored record keeps kPag as its
    // unit along with the prefix that was sent.
    EXPECT_EQ(DataOf(pump, "Design", "DesignPressure", "US"), "500");
    auto stored = Store().Attributes().Get(ValueKey(pump, "DesignPressure", CaseIdOf("Design")));
    EXPECT_EQ(stored->prefix, "max");
    EXPECT_EQ(stored->unit, "kPag");

    // An element row comes back as the one element it holds.
    pugi::xml_document element;
    ASSERT_EQ(Show(OidOf("V-101"), "NozzleSizes", "Design", 1, "SI", element), S_OK);
    // The lone Real keeps Index 1 and Multiplicity becomes "n", so the set writes just that
    // element.
    element.document_element().attribute("Multiplicity") = "n";
    element.document_element().child("Vector").child("Real").attribute("Data") = "75";
    message = platform::Format("<Attributes OID=\"%d\" ClassView=\"\">", OidOf("V-101")) +
              "<Case Name =\"Design\">" + platform::XmlToString(element.document_element()) +
              "</Case></Attributes>";
    ASSERT_EQ(Set(message), S_OK) << LastError();
    auto sizes = Store().Attributes().GetVector(OidOf("V-101"), "NozzleSizes", CaseIdOf("Design"));
    // The vector still has four elements: element 1 became 75 and element 2 is still 50.
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes[1].data, "75");
    EXPECT_EQ(sizes[2].data, "50");
}
