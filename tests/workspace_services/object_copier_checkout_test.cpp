/*
 * Copying a checked-out file object must give a copy that is not checked out and has no
 * CheckedOutBy value in the default case, while ordinary attributes such as FileName carry over.
 * The fixture supplies the demo store, workspace, author and scratch directory.
 */
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/documents/file_attributes.h"
#include "workspace_server/services/objects/embedded_object_services.h"

namespace workspace_server {
namespace {

class ObjectCopierCheckoutTest : public test_support::DemoWorkspaceFixture {};

TEST_F(ObjectCopierCheckoutTest, ACopyOfACheckedOutFileIsNotShownCheckedOut) {
    Oid plan = OidOf("Plot Plan.dwg");
    Store().Files().CheckOut(plan, "a.kowalski", (dir / "plan.dwg").string());
    FileAttributes::Update(Store(), Store().Files().Get(plan), Author());
    CaseId defaultCase = Store().Cases().Default().id;
    // Without this precondition, the later CheckedOutBy check on the copy would pass even if the
    // value had never been set.
    ASSERT_TRUE(Store().Attributes().Get({plan, "CheckedOutBy", defaultCase}));

    EmbeddedObjectServices services;
    std::int32_t copy = 0;
    ASSERT_EQ(services.ObjectCopy(workspace, plan, copy), S_OK) << LastError();
    EXPECT_FALSE(Store().Files().Get(copy).IsCheckedOut());
    EXPECT_FALSE(Store().Attributes().Get({copy, "CheckedOutBy", defaultCase}));
    EXPECT_EQ(Store().Attributes().Get({copy, "FileName", defaultCase})->data, "Plot Plan.dwg");
}

} // namespace
} // namespace workspace_server
