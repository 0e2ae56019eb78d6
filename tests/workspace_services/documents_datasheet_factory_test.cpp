/*
 * Tests DatasheetFactory's next document number and its refusal of a blank template, on the demo
 * workspace. Number overwrites a datasheet's DocumentNumber in the default case, so each test can
 * shape the series the factory reads.
 */
#include "platform/text.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/documents/datasheet_factory.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using workspace_server::AttributeValue;
using workspace_server::DatasheetFactory;
using workspace_server::Oid;

class DatasheetFactoryTest : public test_support::DemoWorkspaceFixture {
protected:
    void Number(Oid sheet, const std::string& number) {
        Store().Attributes().Set({sheet, "DocumentNumber", Store().Cases().Default().id},
                                 AttributeValue::Text(number), Author());
    }
    DatasheetFactory Factory() { return DatasheetFactory(Store(), Author()); }
};

TEST_F(DatasheetFactoryTest, NumbersContinueTheSeriesMostDatasheetsUse) {
    auto sheets = Store().Objects().OfClass("Datasheet");
    ASSERT_GE(sheets.size(), 4u);
    // The demo's series numbers its datasheets from 101 on, so the next one is 100 plus the count
    // in four digits. With four datasheets, for example, that is NF-DS-0104.
    EXPECT_EQ(Factory().NextDocumentNumber(), platform::Format("NF-DS-%04zu", 100 + sheets.size()));
    // A lone number of another series, however high, does not take over.
    Number(sheets[0].oid, "XX-99999");
    Number(sheets[1].oid, "NF-DS-0900");
    // The NF-DS series still holds most datasheets, so the highest number in it, 0900, gives 0901.
    // XX-99999 is ignored.
    EXPECT_EQ(Factory().NextDocumentNumber(), "NF-DS-0901");
}

TEST_F(DatasheetFactoryTest, WithoutASeriesNumbersStartFromTheProject) {
    for (const auto& sheet : Store().Objects().OfClass("Datasheet")) {
        // Numbers outside any series leave no series to continue.
        Number(sheet.oid, "pending");
    }
    // The prefix then comes from the project's globals object and the count starts at 0001.
    EXPECT_EQ(Factory().NextDocumentNumber(), "NF-DS-0001");
    for (const auto& globals : Store().Objects().OfClass("GlobalsClass")) {
        // Deleting every GlobalsClass object removes the project prefix, which leaves a bare
        // DS-0001.
        Store().Objects().Delete(globals.oid);
    }
    EXPECT_EQ(Factory().NextDocumentNumber(), "DS-0001");
}

TEST_F(DatasheetFactoryTest, ABlankTemplateIsRefused) {
    auto subjects = Factory().Subjects({OidOf("P-101A")});
    // A template name of only spaces counts as blank, and Create throws StorageError.
    EXPECT_THROW(Factory().Create(subjects, "  "), workspace_server::StorageError);
}

} // namespace
