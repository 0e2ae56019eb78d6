/*
 * Tests how enumerated attribute values are resolved when the attributes view sets them, and how
 * the object services list the options for a name. SetValue builds the message for one cell in the
 * Design case; Stored reads the Design value back; Options turns the returned variant array into
 * texts. Names are looked up first as enumerations and then as Enum attributes. A new typed value
 * extends an open enumeration, and a value that matches an option apart from letter case takes the
 * option's spelling. Placeholders, and new values for closed enumerations, are refused without
 * changing anything.
 */
#include "platform/text.h"
#include "platform/variant.h"
#include "tests/workspace_services/attribute_services_fixture.h"
#include "workspace_server/services/objects/embedded_object_services.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

using namespace attribute_test;
using workspace_server::ValueKey;

namespace {

class EnumerationValuesTest : public AttributeServicesFixture {
protected:
    // The value element in the message the attributes view sends from a cell.
    HRESULT SetValue(Oid oid, const std::string& attribute, const std::string& data,
                     const std::string& more = "") {
        // The data is escaped so that texts such as "<Clear>" reach the service intact inside the
        // Data attribute. The optional more adds further elements to the same Case, which lets a
        // test make a later part of the message fail.
        return Set(platform::Format("<Attributes OID=\"%d\" ClassView=\"\">", oid) +
                   "<Case Name=\"Design\"><Attribute Name=\"" + attribute +
                   "\" DataType=\"Enum\" IsSet=\"1\" Data=\"" + platform::EscapeXmlAttribute(data) +
                   "\"/>" + more + "</Case></Attributes>");
    }

    std::string Stored(Oid oid, const std::string& attribute) {
        auto value = Store().Attributes().Get(ValueKey(oid, attribute, CaseIdOf("Design")));
        // An unset value reads as "", so a test can compare it with the value read before the
        // change.
        return value ? value->data : std::string();
    }

    workspace_server::Enumeration Enumeration(const std::string& name) {
        // Expects the enumeration to exist, because the optional is dereferenced without a check.
        return *Store().Enumerations().Find(name);
    }

    // What the client's editors receive for a name.
    HRESULT Options(const std::string& name, bool& closed, std::vector<std::string>& texts) {
        platform::VariantArray options;
        HRESULT hr = objects.EnumerationOptions(workspace, name, closed, options);
        // The texts are cleared before copying, so a failed lookup leaves an empty list, as the
        // not-found test checks.
        texts.clear();
        for (const platform::Variant& option : options.Items()) {
            texts.push_back(option.Text());
        }
        return hr;
    }

    workspace_server::EmbeddedObjectServices objects;
};

TEST_F(EnumerationValuesTest, OptionsAreFoundByEnumerationOrAttributeName) {
    // First the enumeration of that name, then an Enum attribute of that name (any class).
    const struct {
        const char* name;
        const char* enumeration;
    } cases[] = {
        {"FluidCode", "FluidCode"},     {"ShellSideFluid", "FluidCode"},
        {"tubesidefluid", "FluidCode"}, {"Status", "DocumentStatus"},
        {"Rating", "PressureRating"},   {"MaterialCode", "Material"},
        {"Level", "PbsLevel"},          {"PbsLevel", "PbsLevel"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        bool closed = false;
        std::vector<std::string> texts;
        ASSERT_EQ(Options(test.name, closed, texts), S_OK) << LastError();
        EXPECT_EQ(texts, Enumeration(test.enumeration).options);
        EXPECT_EQ(closed, Enumeration(test.enumeration).isClosed);
    }
}

TEST_F(EnumerationValuesTest, AnEnumerationNameWinsOverAnAttributeName) {
    // Defining an enumeration named like the Rating attribute makes the name resolve to the new
    // enumeration instead of PressureRating.
    Store().Enumerations().Define("Rating", {"Good", "Poor"}, true);
    bool closed = false;
    std::vector<std::string> texts;
    ASSERT_EQ(Options("Rating", closed, texts), S_OK) << LastError();
    EXPECT_EQ(texts, (std::vector<std::string>{"Good", "Poor"}));
}

TEST_F(EnumerationValuesTest, ANameOfNeitherIsNotFound) {
    // "Service" is an attribute, but not an Enum one.
    for (const char* name : {"Service", "NoSuchThing"}) {
        // closed starts as true so that the check below proves a failed lookup resets it to false.
        bool closed = true;
        std::vector<std::string> texts;
        EXPECT_EQ(Options(name, closed, texts), workspace_server::DB_E_NOTFOUND) << name;
        EXPECT_TRUE(texts.empty());
        EXPECT_FALSE(closed);
    }
}

TEST_F(EnumerationValuesTest, ANewValueExtendsAnOpenEnumeration) {
    Oid exchanger = OidOf("E-101");
    ASSERT_EQ(SetValue(exchanger, "ShellSideFluid", "Glycol"), S_OK) << LastError();
    EXPECT_EQ(Stored(exchanger, "ShellSideFluid"), "Glycol");
    workspace_server::Enumeration fluids = Enumeration("FluidCode");
    EXPECT_EQ(fluids.options.back(), "Glycol");
    // The typed value is appended and flagged as an extension, while the first, built-in option
    // keeps its flag false.
    EXPECT_TRUE(fluids.isExtension.back());
    EXPECT_FALSE(fluids.isExtension.front());
    // The editors offer it from now on, whichever attribute asks.
    bool closed = true;
    std::vector<std::string> texts;
    ASSERT_EQ(Options("TubeSideFluid", closed, texts), S_OK);
    EXPECT_EQ(texts.back(), "Glycol");
}

TEST_F(EnumerationValuesTest, AValueDifferingOnlyInCaseIsTheOption) {
    Oid exchanger = OidOf("E-101");
    std::size_t count = Enumeration("FluidCode").options.size();
    // "hc" matches the existing "HC" and is stored in that spelling, without adding an option.
    ASSERT_EQ(SetValue(exchanger, "ShellSideFluid", "hc"), S_OK) << LastError();
    EXPECT_EQ(Stored(exchanger, "ShellSideFluid"), "HC");
    ASSERT_EQ(SetValue(exchanger, "ShellSideFluid", "Glycol"), S_OK);
    // "GLYCOL" matches the "Glycol" extension just added, so the count grows by one only.
    ASSERT_EQ(SetValue(exchanger, "TubeSideFluid", "GLYCOL"), S_OK);
    EXPECT_EQ(Stored(exchanger, "TubeSideFluid"), "Glycol");
    EXPECT_EQ(Enumeration("FluidCode").options.size(), count + 1);
}

TEST_F(EnumerationValuesTest, RefusedValuesChangeNeitherValueNorEnumeration) {
    Oid exchanger = OidOf("E-101");
    std::string fluid = Stored(exchanger, "ShellSideFluid");
    std::string material = Stored(exchanger, "Material");
    const struct {
        const char* attribute;
        const char* data;
        HRESULT code;
    } cases[] = {
        // A closed enumeration takes nothing new.
        {"Material", "Titanium", DISP_E_TYPEMISMATCH},
        // What the editors add to the options is never a value.
        {"ShellSideFluid", "<Enter new value>", E_INVALIDARG},
        {"ShellSideFluid", "<enter NEW value>", E_INVALIDARG},
        {"ShellSideFluid", "<Clear>", E_INVALIDARG},
        {"Material", "<Clear>", E_INVALIDARG},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.data);
        // Placeholder texts are refused in any letter case, and on a closed enumeration as well.
        EXPECT_EQ(SetValue(exchanger, test.attribute, test.data), test.code);
    }
    EXPECT_EQ(Stored(exchanger, "ShellSideFluid"), fluid);
    EXPECT_EQ(Stored(exchanger, "Material"), material);
    // The list equals exactly the seven seeded FluidCode options, so none of the refused texts was
    // added.
    EXPECT_EQ(Enumeration("FluidCode").options,
              (std::vector<std::string>{"P", "W", "S", "N", "HC", "FG", "HO"}));
    EXPECT_EQ(Enumeration("Material").options.size(), 5u);
}

TEST_F(EnumerationValuesTest, AnExtensionGoesWithAFailedMessage) {
    // The extension is written with the value: a later failure in the message takes both back.
    Oid exchanger = OidOf("E-101");
    // The Real attribute "Duty" cannot take "lots", so the message fails after the fluid value has
    // been handled.
    EXPECT_EQ(SetValue(exchanger, "ShellSideFluid", "Glycol",
                       "<Attribute Name=\"Duty\" DataType=\"Real\" IsSet=\"1\" Data=\"lots\"/>"),
              DISP_E_TYPEMISMATCH);
    // The failure takes back both the new option and the value, leaving the enumeration without
    // "Glycol".
    EXPECT_FALSE(Store().Enumerations().FindOption("FluidCode", "Glycol"));
    EXPECT_NE(Stored(exchanger, "ShellSideFluid"), "Glycol");
}

} // namespace
