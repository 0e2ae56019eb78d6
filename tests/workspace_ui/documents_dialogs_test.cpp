/*
 * Tests the datasheet selector and creator components on the demo workspace. The selector is given
 * a workspace, shows a multi-select choice dialog built from DatasheetChoiceModel, and returns the
 * OIDs the user chose. The creator is given an array of object OIDs, offers the templates those
 * objects share, and on OK creates one datasheet per distinct object. Dialogs are scripted with
 * OnNextDialog before Show, and results are checked by reading the store afterwards.
 */
#include "platform/component_registry.h"
#include "platform/text.h"
#include "platform/variant_array.h"
#include "server/component_names.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/embedded_datasheet_creator.h"
#include "workspace_server/ui/embedded_datasheet_selector.h"
#include "workspace_server/ui/server_dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

namespace workspace_server {
namespace {

using test_support::ChoiceView;
using test_support::ClickRow;
using test_support::ColumnTexts;
using test_support::OnNextDialog;
using test_support::Press;
using test_support::RowWithText;
using test_support::SearchBox;
using test_support::Type;

// Wraps each OID in a Variant and appends it in the given order, duplicates included.
platform::VariantArray OidArray(std::initializer_list<Oid> oids) {
    platform::VariantArray array(1);
    for (Oid oid : oids) {
        array.Append(platform::Variant(oid));
    }
    return array;
}

class DocumentDialogsTest : public test_support::DemoWorkspaceFixture {
protected:
    // Reads an attribute under the default case; a missing value comes back as an empty string.
    std::string Value(Oid oid, const char* attribute) {
        auto value = Store().Attributes().Get({oid, attribute, Store().Cases().Default().id});
        return value ? value->data : std::string();
    }

    // Names of every Datasheet object, sorted; the model is expected to list them in this same
    // order.
    std::vector<std::string> DatasheetNames() {
        std::vector<std::string> names;
        for (const ObjectRecord& sheet : Store().Objects().OfClass("Datasheet")) {
            names.push_back(sheet.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    EmbeddedDatasheetSelector selector;
    EmbeddedDatasheetCreator creator;
};

TEST_F(DocumentDialogsTest, BothComponentsAreRegistered) {
    RegisterServerDialogs();
    std::shared_ptr<IVXDatasheetSelector> selectorComponent;
    EXPECT_EQ(platform::ComponentRegistry::Instance().CreateInstance(
                  component_names::kDatasheetSelector, selectorComponent),
              S_OK);
    std::shared_ptr<IVXDatasheetCreator> creatorComponent;
    EXPECT_EQ(platform::ComponentRegistry::Instance().CreateInstance(
                  component_names::kDatasheetCreator, creatorComponent),
              S_OK);
}

TEST_F(DocumentDialogsTest, TheSelectorListsEveryDatasheetWithItsFacts) {
    // The model loads straight from the store, without any dialog.
    DatasheetChoiceModel model;
    model.Load(Store());
    std::vector<std::string> names;
    for (int row = 0; row < model.List().Count(); ++row) {
        names.push_back(model.List().At(row).cells[0]);
    }
    EXPECT_EQ(names, DatasheetNames());
    EXPECT_EQ(model.List().Headers(),
              (std::vector<std::string>{"Name", "Document Number", "Status", "Describes"}));
    Oid sheet = OidOf("DS-P-101A");
    // Rows are keyed by the OID written as a decimal string, and Find turns that key into a row
    // index.
    const auto& cells = model.List().At(model.List().Find(std::to_string(sheet))).cells;
    EXPECT_EQ(cells[1], Value(sheet, "DocumentNumber"));
    EXPECT_EQ(cells[2], Value(sheet, "Status"));
    // The Describes column shows the described object's name, not its OID.
    EXPECT_EQ(cells[3], "P-101A");
    EXPECT_TRUE(model.List().Multiple());
}

TEST_F(DocumentDialogsTest, TheUserChoosesSeveralDatasheets) {
    ASSERT_EQ(selector.SetWorkspace(workspace), S_OK);
    OnNextDialog<ChoiceDialog>([](ChoiceDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Datasheet");
        QTreeView* view = ChoiceView(dialog);
        EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), "Describes");
        EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        // The search ignores case: "ds-v-20" keeps only names starting with "DS-V-20".
        Type(SearchBox(dialog), "ds-v-20");
        for (const std::string& name : ColumnTexts(*view->model())) {
            EXPECT_EQ(name.rfind("DS-V-20", 0), 0u) << name;
        }
        ClickRow(view, RowWithText(*view->model(), "DS-V-202"));
        // DS-V-202 is clicked before DS-V-201 with Ctrl, yet the result lists DS-V-201 first, so
        // the output order is not click order.
        ClickRow(view, RowWithText(*view->model(), "DS-V-201"), Qt::ControlModifier);
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        Press(SearchBox(dialog), Qt::Key_Return);
    });
    bool ok = false;
    ASSERT_EQ(selector.Show(0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::vector<std::int32_t> chosen;
    EXPECT_EQ(selector.GetSelectedDatasheets(chosen), S_OK);
    EXPECT_EQ(chosen, (std::vector<std::int32_t>{OidOf("DS-V-201"), OidOf("DS-V-202")}));
}

TEST_F(DocumentDialogsTest, CancellingTheSelectorChoosesNothing) {
    selector.SetWorkspace(workspace);
    OnNextDialog<ChoiceDialog>([](ChoiceDialog& dialog) {
        QTreeView* view = ChoiceView(dialog);
        ClickRow(view, RowWithText(*view->model(), "DS-P-101A"));
        Press(SearchBox(dialog), Qt::Key_Escape);
    });
    bool ok = true;
    ASSERT_EQ(selector.Show(0, ok), S_OK);
    EXPECT_FALSE(ok);
    // Seeded with a value so the check shows that a cancelled Show leaves the output empty.
    std::vector<std::int32_t> chosen{1};
    selector.GetSelectedDatasheets(chosen);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DocumentDialogsTest, TheSelectorNeedsAnOpenWorkspace) {
    bool ok = true;
    // Show without SetWorkspace fails with E_UNEXPECTED; on a closed workspace it fails with
    // E_FAIL and sets an error text.
    EXPECT_EQ(selector.Show(0, ok), E_UNEXPECTED);
    EXPECT_FALSE(ok);
    selector.SetWorkspace(workspace);
    embedded->Close();
    EXPECT_EQ(selector.Show(0, ok), E_FAIL);
    EXPECT_FALSE(LastError().empty());
}

TEST_F(DocumentDialogsTest, TheCreatorMakesADatasheetPerObject) {
    Oid pump = OidOf("P-101A"), spare = OidOf("P-301B");
    std::size_t before = Store().Objects().OfClass("Datasheet").size();
    // The pump is passed twice; the dialog lists it once and only two datasheets are made.
    ASSERT_EQ(creator.SetObjects(OidArray({pump, spare, pump})), S_OK);
    OnNextDialog<ChoiceDialog>([](ChoiceDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Create Datasheet");
        QTreeView* view = ChoiceView(dialog);
        // The second column shows each object's class by its display name.
        EXPECT_EQ(ColumnTexts(*view->model()), (std::vector<std::string>{"P-101A", "P-301B"}));
        EXPECT_EQ(ColumnTexts(*view->model(), 1),
                  (std::vector<std::string>{"Centrifugal Pump", "Centrifugal Pump"}));
        auto* templates = dialog.findChild<QComboBox*>("template");
        ASSERT_NE(templates, nullptr);
        QStringList offered;
        for (int index = 0; index < templates->count(); ++index) {
            offered << templates->itemText(index);
        }
        EXPECT_EQ(offered, (QStringList{"Centrifugal Pump Datasheet", "Pump Datasheet",
                                        "Process Plant Equipment Datasheet"}));
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        // Index 1 picks "Pump Datasheet" rather than the first template offered.
        templates->setCurrentIndex(1);
        dialog.OkButton()->click();
    });
    bool ok = false;
    ASSERT_EQ(creator.Show(workspace, 0, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    std::vector<std::int32_t> created;
    creator.GetCreatedDatasheets(created);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(Store().Objects().OfClass("Datasheet").size(), before + 2);
    // The demo's series is NF-DS-0100 onwards, one number per datasheet.
    const std::string names[] = {"DS-P-101A (2)", "DS-P-301B (2)"};
    const Oid described[] = {pump, spare};
    for (std::size_t index = 0; index < created.size(); ++index) {
        Oid sheet = created[index];
        EXPECT_EQ(Store().Objects().Get(sheet).name, names[index]);
        // Numbers continue the series: with 10 datasheets before, the new ones are NF-DS-0110 and
        // NF-DS-0111, since 100 + 10 + 0 is printed as four digits.
        EXPECT_EQ(Value(sheet, "DocumentNumber"),
                  platform::Format("NF-DS-%04zu", 100 + before + index));
        EXPECT_EQ(Value(sheet, "Status"), "Current");
        EXPECT_EQ(Value(sheet, "DatasheetTemplate"), "Pump Datasheet");
        auto describes =
            Store().Attributes().GetVector(sheet, "Describes", Store().Cases().Default().id);
        ASSERT_EQ(describes.size(), 1u);
        EXPECT_EQ(describes[0].reference, described[index]);
        EXPECT_TRUE(Store().Folders().ContainersOf(sheet).empty()) << "the client files them";
        // The history records the fixture's author as the user who set the status.
        EXPECT_EQ(Store().History().Latest({sheet, "Status"})->user, Author().user);
    }
}

TEST_F(DocumentDialogsTest, MixedObjectsGetTheTemplatesTheyShare) {
    creator.SetObjects(OidArray({OidOf("P-101A"), OidOf("V-201")}));
    OnNextDialog<ChoiceDialog>([](ChoiceDialog& dialog) { dialog.reject(); });
    bool ok = true;
    std::size_t before = Store().Objects().OfClass("Datasheet").size();
    ASSERT_EQ(creator.Show(workspace, 0, ok), S_OK);
    EXPECT_FALSE(ok);
    // For P-101A and V-201 together only the template both share is offered; the template list is
    // filled even when the dialog is cancelled.
    EXPECT_EQ(creator.Templates(), (std::vector<std::string>{"Process Plant Equipment Datasheet"}));
    EXPECT_EQ(Store().Objects().OfClass("Datasheet").size(), before) << "cancel creates nothing";
    std::vector<std::int32_t> created{1};
    creator.GetCreatedDatasheets(created);
    EXPECT_TRUE(created.empty());

    creator.SetObjects(OidArray({OidOf("100-P-001-150-A1")}));
    OnNextDialog<ChoiceDialog>([](ChoiceDialog& dialog) { dialog.reject(); });
    ASSERT_EQ(creator.Show(workspace, 0, ok), S_OK);
    EXPECT_EQ(creator.Templates(), (std::vector<std::string>{"Pipe Datasheet"}));
}

TEST_F(DocumentDialogsTest, UnsuitableObjectsShowNoDialog) {
    struct Case {
        const char* what;
        std::vector<Oid> oids;
        HRESULT code;
    };
    // SetObjects accepts each of these arrays; it is Show that refuses them, with the listed code,
    // ok left false and an error text set.
    const Case cases[] = {
        {"nothing", {}, E_INVALIDARG},
        {"unknown OID", {999999}, DB_E_NOTFOUND},
        {"a folder", {OidOf("Documents")}, E_INVALIDARG},
        {"a datasheet", {OidOf("DS-P-101A")}, E_INVALIDARG},
        {"a table", {OidOf("V-201 Nozzle Schedule")}, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        platform::VariantArray array(1);
        for (Oid oid : c.oids) {
            array.Append(platform::Variant(oid));
        }
        ASSERT_EQ(creator.SetObjects(array), S_OK);
        bool ok = true;
        EXPECT_EQ(creator.Show(workspace, 0, ok), c.code) << c.what;
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(LastError().empty()) << c.what;
    }
    platform::VariantArray notOids(1);
    notOids.Append(platform::Variant(std::string("P-101A")));
    // A string in the array is refused by SetObjects itself, before any Show.
    EXPECT_EQ(creator.SetObjects(notOids), E_INVALIDARG);
}

TEST_F(DocumentDialogsTest, TypedNamesBecomeDatasheetNamesVerbatim) {
    // The name holds markup, quotes and SQL-like text; the datasheet must be named "DS-" plus it
    // exactly, and P-101A must still exist afterwards.
    const std::string name = "P-9 <b>\"bold\"</b> & 'x'; DROP TABLE objects";
    Oid pump = Store().Objects().Create({"CentrifugalPump", name}, Author());
    creator.SetObjects(OidArray({pump}));
    OnNextDialog<ChoiceDialog>([&name](ChoiceDialog& dialog) {
        EXPECT_EQ(ColumnTexts(*ChoiceView(dialog)->model()), (std::vector<std::string>{name}));
        dialog.OkButton()->click();
    });
    bool ok = false;
    ASSERT_EQ(creator.Show(workspace, 0, ok), S_OK) << LastError();
    std::vector<std::int32_t> created;
    creator.GetCreatedDatasheets(created);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(Store().Objects().Get(created[0]).name, "DS-" + name);
    EXPECT_TRUE(Store().Objects().Exists(OidOf("P-101A")));
}

} // namespace
} // namespace workspace_server
