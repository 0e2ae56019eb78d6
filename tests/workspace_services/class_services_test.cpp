/*
 * Tests EmbeddedClassServices on the demo workspace: IsDerived answers whether one class descends
 * from another (names compared without regard to case, a class counting as derived from itself,
 * unknown or empty names giving false), and GetAttributeNames returns the sorted, duplicate-free
 * attribute names of all classes, including classes defined later. With a closed workspace both
 * calls fail and clear their outputs.
 */
#include "platform/error_info.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/core/embedded_class_services.h"

#include <algorithm>
#include <gtest/gtest.h>

class ClassServicesTest : public test_support::DemoWorkspaceFixture {
protected:
    std::shared_ptr<IVXClassServices> classes =
        std::make_shared<workspace_server::EmbeddedClassServices>();
};

TEST_F(ClassServicesTest, IsDerivedFollowsTheClassHierarchy) {
    struct Case {
        const char* className;
        const char* baseClassName;
        bool derived;
    };
    const Case cases[] = {
        {"CentrifugalPump", "Pump", true},
        {"CentrifugalPump", "ProcessPlantEquipment", true},
        {"CentrifugalPump", "FolderItem", true},
        {"CentrifugalPump", "CentrifugalPump", true},
        {"centrifugalpump", "PUMP", true},
        {"Pump", "CentrifugalPump", false},
        {"Vessel", "Pump", false},
        {"DocumentFolder", "FolderBase", true},
        {"Starship", "Object", false},
        {"Pump", "Starship", false},
        {"", "Object", false},
    };
    for (const Case& c : cases) {
        // The output starts as the opposite of the expected answer, so a call that never wrote it
        // would fail.
        bool derived = !c.derived;
        ASSERT_EQ(classes->IsDerived(workspace, c.className, c.baseClassName, derived), S_OK);
        EXPECT_EQ(derived, c.derived) << c.className << " from " << c.baseClassName;
    }
}

TEST_F(ClassServicesTest, AttributeNamesAreEveryClassesOnceAndSorted) {
    std::vector<std::string> names;
    ASSERT_EQ(classes->GetAttributeNames(workspace, names), S_OK) << LastError();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The list is sorted, so adjacent_find finding nothing proves that each name appears once.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "each once";
    for (const char* name : {"DesignPressure", "NominalBore", "FileName", "DisplayName"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // A class defined later brings its own.
    Store().Classes().DefineClass("Skid", "Skid", "ProcessPlantEquipment");
    workspace_server::AttributeSpec weight;
    weight.name = "SkidFrameWeight";
    Store().Classes().DefineAttribute("Skid", weight);
    ASSERT_EQ(classes->GetAttributeNames(workspace, names), S_OK) << LastError();
    EXPECT_NE(std::find(names.begin(), names.end(), "SkidFrameWeight"), names.end());
}

TEST_F(ClassServicesTest, ClosedWorkspaceFails) {
    embedded->Close();
    bool derived = true;
    // After Close, the call fails with E_FAIL, sets derived to false and leaves an error text; a
    // null workspace is refused with E_INVALIDARG instead.
    EXPECT_EQ(classes->IsDerived(workspace, "Pump", "Object", derived), E_FAIL);
    EXPECT_FALSE(derived);
    EXPECT_FALSE(LastError().empty());
    EXPECT_EQ(classes->IsDerived(nullptr, "Pump", "Object", derived), E_INVALIDARG);
    std::vector<std::string> names{"left over"};
    // The vector is emptied even on failure, so stale contents never look like an answer.
    EXPECT_EQ(classes->GetAttributeNames(workspace, names), E_FAIL);
    EXPECT_TRUE(names.empty());
}
