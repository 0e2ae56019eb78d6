/*
 * Tests the AssertAttribute, RemoveAttribute and ChangeAttributeClass requests of the folder
 * services against the demo workspace. The helpers in the anonymous namespace build each request
 * as an XML element string, and the fixture's thin wrappers pass it to the service with the
 * fixture's workspace. Results are checked by reading the store directly, and once through the
 * attribute reply. Failure tables check the returned HRESULT, that LastError is filled in, and
 * that object counts and held values stay as they were. Steps inside one test body run in order,
 * so each later step sees the state the earlier ones left.
 */
#include "platform/text.h"
#include "tests/workspace_services/attribute_services_fixture.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

using namespace attribute_test;
using workspace_server::AttributeValue;
using workspace_server::ValueKey;

namespace {

// NewObjectID is written only when newObject is non-zero, so the default 0 asks the service to
// create a new object. For example, AssertRequest(7, "ShownOn", 2, "Design") gives
// <AssertAttribute OID="7" Name="ShownOn" ClassView="" Index="2" CaseName="Design"/>.
std::string AssertRequest(Oid oid, const std::string& name, int index, const std::string& caseName,
                          Oid newObject = 0) {
    std::string request = platform::Format("<AssertAttribute OID=\"%d\" Name=\"%s\" ClassView=\"\" "
                                           "Index=\"%d\"",
                                           oid, name.c_str(), index);
    if (newObject) {
        request += platform::Format(" NewObjectID=\"%d\"", newObject);
    }
    return request + " CaseName=\"" + caseName + "\"/>";
}

// ClassView is always sent empty, and DeleteItem is spelled "True" or "False".
std::string RemoveRequest(Oid oid, const std::string& name, int index, const std::string& caseName,
                          bool deleteItem) {
    return platform::Format("<RemoveAttribute OID=\"%d\" Name=\"%s\" Index=\"%d\" ClassView=\"%s\" "
                            "CaseName=\"%s\" DeleteItem=\"%s\" />",
                            oid, name.c_str(), index, "", caseName.c_str(),
                            deleteItem ? "True" : "False");
}

std::string ChangeClassRequest(Oid oid, const std::string& newClass) {
    return platform::Format("<ChangeAttributeClass OID=\"%d\" NewClass=\"%s\"/>", oid,
                            newClass.c_str());
}

} // namespace

class AttributeRequestTest : public AttributeServicesFixture {
protected:
    // The references held by each element of the attribute's vector in the named case, in stored
    // order, so tests can compare positions before and after a request.
    std::vector<Oid> Held(Oid oid, const std::string& attribute, const std::string& caseName) {
        std::vector<Oid> oids;
        for (const AttributeValue& value :
             Store().Attributes().GetVector(oid, attribute, CaseIdOf(caseName))) {
            oids.push_back(value.reference);
        }
        return oids;
    }

    // Each wrapper returns the service's HRESULT unchanged, and tests print LastError beside it.
    HRESULT Assert(const std::string& request) {
        return folders->AssertAttribute(workspace, request);
    }
    HRESULT Remove(const std::string& request) {
        return folders->RemoveAttribute(workspace, request);
    }
    HRESULT ChangeClass(const std::string& request) {
        return folders->ChangeAttributeClass(workspace, request);
    }
};

// The pipe starts with two ShownOn elements, so a valid insert index runs from 0 to 2, and 2
// appends.
TEST_F(AttributeRequestTest, InsertItemCreatesAnObjectOfTheTargetClass) {
    Oid pipe = OidOf("100-P-001-150-A1");
    std::vector<Oid> before = Held(pipe, "ShownOn", "Design");
    ASSERT_EQ(before.size(), 2u);
    // Appended: the index is the vector's Count.
    ASSERT_EQ(Assert(AssertRequest(pipe, "ShownOn", 2, "Design")), S_OK) << LastError();
    std::vector<Oid> after = Held(pipe, "ShownOn", "Design");
    ASSERT_EQ(after.size(), 3u);
    // The two original elements keep their places when the new one is appended.
    EXPECT_EQ(std::vector<Oid>(after.begin(), after.begin() + 2), before);
    auto created = Store().Objects().Get(after[2]);
    EXPECT_EQ(created.className, "Diagram");
    // The new object is named from the owner's name, "Shown On" and its 1-based position: element
    // index 2 gives "3".
    EXPECT_EQ(created.name, "100-P-001-150-A1 Shown On 3");
    EXPECT_EQ(created.owner, Author().user);

    // Inserted at an element: the elements from there move up.
    ASSERT_EQ(Assert(AssertRequest(pipe, "ShownOn", 0, "Design")), S_OK) << LastError();
    after = Held(pipe, "ShownOn", "Design");
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[2], before[1]);

    // The reply shows the new element.
    ViewOptions associations;
    // Associations are asked for so that the reply carries the ShownOn element whose Vector Count
    // is read.
    associations.showAssociations = true;
    auto reply = Attributes(pipe, associations);
    EXPECT_EQ(AttributeOf(*reply, "Design", "ShownOn").child("Vector").attribute("Count").as_int(),
              4);
}

TEST_F(AttributeRequestTest, InsertExistingItemTakesThatObject) {
    Oid clone = OidOf("P-102C");
    Oid motor = OidOf("M-102A");
    // With NewObjectID set, the existing motor is referenced and no new object is made.
    ASSERT_EQ(Assert(AssertRequest(clone, "DrivenBy", 0, "Design", motor)), S_OK) << LastError();
    EXPECT_EQ(Store().Attributes().Get(ValueKey(clone, "DrivenBy", CaseIdOf("Design")))->reference,
              motor);
    // A single attribute that holds an object takes no other.
    EXPECT_EQ(Assert(AssertRequest(clone, "DrivenBy", 0, "Design", OidOf("M-101A"))), E_INVALIDARG);
    // An empty case name means the governing case (P-101A: Operating).
    Oid pump = OidOf("P-101A");
    // P-101A's governing case is Operating, so the value lands under Operating rather than Design.
    ASSERT_EQ(Assert(AssertRequest(pump, "DrivenBy", 0, "", motor)), S_OK) << LastError();
    EXPECT_EQ(
        Store().Attributes().Get(ValueKey(pump, "DrivenBy", CaseIdOf("Operating")))->reference,
        motor);
}

// Every row must fail with its own code and leave an error message. The checks after the loop show
// that no row created an object or wrote clone's DrivenBy.
TEST_F(AttributeRequestTest, InsertFailuresChangeNothing) {
    Oid clone = OidOf("P-102C");
    Oid sheet = OidOf("DS-P-101A");
    std::int64_t objects = Store().Objects().Count();
    struct Case {
        std::string request;
        HRESULT code;
    };
    // Rows cover a wrong class, a missing object, an abstract target with no object, an attribute
    // that is not held, unknown and unusable cases, out-of-range indices, missing or bad
    // attributes, the wrong element name and truncated XML.
    const Case cases[] = {
        // An object of a class the attribute does not hold.
        {AssertRequest(clone, "DrivenBy", 0, "Design", OidOf("P-101A")), DISP_E_TYPEMISMATCH},
        {AssertRequest(clone, "DrivenBy", 0, "Design", 999999), workspace_server::DB_E_NOTFOUND},
        // The target class is abstract: only an existing object can go in.
        {AssertRequest(sheet, "Describes", 1, "Design"), E_INVALIDARG},
        {AssertRequest(clone, "Service", 0, "Design"), E_INVALIDARG},
        {AssertRequest(clone, "Colour", 0, "Design"), DISP_E_MEMBERNOTFOUND},
        {AssertRequest(999999, "DrivenBy", 0, "Design"), workspace_server::DB_E_NOTFOUND},
        {AssertRequest(clone, "DrivenBy", 0, "Shutdown"), E_INVALIDARG},
        {AssertRequest(clone, "DrivenBy", 0, "Upset"), E_INVALIDARG},
        {AssertRequest(OidOf("100-P-001-150-A1"), "ShownOn", 5, "Design"), DISP_E_BADINDEX},
        {AssertRequest(OidOf("100-P-001-150-A1"), "ShownOn", -2, "Design"), DISP_E_BADINDEX},
        {"<AssertAttribute OID=\"x\" Name=\"DrivenBy\"/>", E_INVALIDARG},
        {"<AssertAttribute Name=\"DrivenBy\"/>", E_INVALIDARG},
        {platform::Format("<AssertAttribute OID=\"%d\"/>", clone), E_INVALIDARG},
        {platform::Format("<RemoveAttribute OID=\"%d\" Name=\"DrivenBy\"/>", clone), E_INVALIDARG},
        {"<AssertAttribute", E_INVALIDARG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Assert(c.request), c.code) << c.request;
        EXPECT_FALSE(LastError().empty()) << c.request;
    }
    EXPECT_EQ(Store().Objects().Count(), objects);
    // This also confirms that the one row naming an existing motor of the wrong class stored
    // nothing.
    EXPECT_FALSE(Store().Attributes().Get(ValueKey(clone, "DrivenBy", CaseIdOf("Design"))));
}

TEST_F(AttributeRequestTest, RemoveItemKeepsTheObjectAndDeleteItemDeletesIt) {
    Oid pipe = OidOf("100-P-001-150-A1");
    std::vector<Oid> before = Held(pipe, "ShownOn", "Design");
    // Without DeleteItem, only the reference leaves the vector, and the object it pointed to still
    // exists.
    ASSERT_EQ(Remove(RemoveRequest(pipe, "ShownOn", 0, "Design", false)), S_OK) << LastError();
    EXPECT_EQ(Held(pipe, "ShownOn", "Design"), std::vector<Oid>{before[1]});
    EXPECT_TRUE(Store().Objects().Exists(before[0]));

    Oid tank = OidOf("T-101");
    Oid schedule =
        Store().Attributes().Get(ValueKey(tank, "NozzleSchedule", CaseIdOf("Design")))->reference;
    // This guards the Exists check below, which would pass trivially for an OID of 0.
    ASSERT_NE(schedule, 0);
    // With DeleteItem, both the held value and the referenced object are removed.
    ASSERT_EQ(Remove(RemoveRequest(tank, "NozzleSchedule", 0, "Design", true)), S_OK)
        << LastError();
    EXPECT_FALSE(Store().Attributes().Get(ValueKey(tank, "NozzleSchedule", CaseIdOf("Design"))));
    EXPECT_FALSE(Store().Objects().Exists(schedule));
}

TEST_F(AttributeRequestTest, RemoveFailuresChangeNothing) {
    Oid pipe = OidOf("100-P-001-150-A1");
    std::vector<Oid> before = Held(pipe, "ShownOn", "Design");
    // Unlike an insert, a remove has no append slot, so index 2 of a two-element vector is out of
    // range.
    EXPECT_EQ(Remove(RemoveRequest(pipe, "ShownOn", 2, "Design", true)), DISP_E_BADINDEX);
    EXPECT_EQ(Remove(RemoveRequest(pipe, "ShownOn", -1, "Design", true)), DISP_E_BADINDEX);
    EXPECT_EQ(Remove(RemoveRequest(pipe, "NominalBore", 0, "Design", true)), E_INVALIDARG);
    // DeleteItem accepts only the boolean spellings, and anything else is refused before any
    // change.
    EXPECT_EQ(Remove(platform::Format("<RemoveAttribute OID=\"%d\" Name=\"ShownOn\" Index=\"0\" "
                                      "CaseName=\"Design\" DeleteItem=\"Perhaps\"/>",
                                      pipe)),
              E_INVALIDARG);
    EXPECT_EQ(Held(pipe, "ShownOn", "Design"), before);
    EXPECT_TRUE(Store().Objects().Exists(before[0]));
}

TEST_F(AttributeRequestTest, ChangeClassKeepsWithinTheAllowedClasses) {
    // A pump held by pipes (which take any equipment) may become another kind of pump.
    Oid pump = OidOf("P-101A");
    // The change is allowed because each attribute that holds the pump still accepts the new
    // class.
    ASSERT_EQ(ChangeClass(ChangeClassRequest(pump, "ReciprocatingPump")), S_OK) << LastError();
    EXPECT_EQ(Store().Objects().Get(pump).className, "ReciprocatingPump");
    EXPECT_STREQ(Attributes(pump)->document_element().attribute("Class").value(),
                 "ReciprocatingPump");
    // Values the new class still has stay.
    EXPECT_EQ(DataOf(pump, "Design", "DesignPressure"), "2400");

    struct Case {
        std::string request;
        HRESULT code;
    };
    Oid motor = OidOf("M-101A"); // held by DrivenBy, which takes only motors
    // The rows run in order. The S_OK row turns the pump back into a Pump, which is why the final
    // check expects "Pump".
    const Case refused[] = {
        {ChangeClassRequest(motor, "Compressor"), E_INVALIDARG},
        {ChangeClassRequest(pump, "Folder"), E_INVALIDARG},
        {ChangeClassRequest(pump, "Pump"), S_OK}, // concrete, and a pump is equipment
        {ChangeClassRequest(pump, "ProcessPlantEquipment"), E_INVALIDARG}, // abstract
        {ChangeClassRequest(pump, "Starship"), E_INVALIDARG},
        {ChangeClassRequest(999999, "Pump"), workspace_server::DB_E_NOTFOUND},
        {platform::Format("<ChangeAttributeClass OID=\"%d\"/>", pump), E_INVALIDARG},
        {platform::Format("<ChangeClass OID=\"%d\" NewClass=\"Pump\"/>", pump), E_INVALIDARG},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(ChangeClass(c.request), c.code) << c.request << LastError();
    }
    // The refused change left the motor's class as it was.
    EXPECT_EQ(Store().Objects().Get(motor).className, "Motor");
    EXPECT_EQ(Store().Objects().Get(pump).className, "Pump");
}

TEST_F(AttributeRequestTest, ClosedWorkspaceFails) {
    Oid pipe = OidOf("100-P-001-150-A1");
    // Once the embedded workspace is closed, every request returns E_FAIL before looking at its
    // arguments.
    embedded->Close();
    EXPECT_EQ(Assert(AssertRequest(pipe, "ShownOn", 2, "Design")), E_FAIL);
    EXPECT_EQ(Remove(RemoveRequest(pipe, "ShownOn", 0, "Design", false)), E_FAIL);
    EXPECT_EQ(ChangeClass(ChangeClassRequest(pipe, "Pipe")), E_FAIL);
}
