/*
 * Tests the connector's server dialogs, reached through the component registry, on the demo
 * workspace fixture. SetUp registers the real dialogs. Each test queues a script with OnNextDialog
 * and then calls the connector or its dimension object, which opens the dialog modally. Afterwards
 * the test reads the workspace store to see what OK saved and what Escape left alone, for the
 * project management, data dictionary, dimension set and dimension units dialogs.
 */
#include "platform/component_registry.h"
#include "platform/scripted_ui_host.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/services/core/connector_dialogs.h"
#include "workspace_server/services/core/embedded_connector.h"
#include "workspace_server/ui/data_dictionary_dialog.h"
#include "workspace_server/ui/dimension_set_dialog.h"
#include "workspace_server/ui/dimension_units_dialog.h"
#include "workspace_server/ui/project_management_dialog.h"
#include "workspace_server/ui/server_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace workspace_server {
namespace {

using test_support::ClickRow;
using test_support::ColumnTexts;
using test_support::OnNextDialog;
using test_support::Press;
using test_support::RowWithText;

// The connector with the server's real dialogs, as the Explorer uses it.
class ConnectorDialogsUiTest : public test_support::DemoWorkspaceFixture {
protected:
    // The fixture's SetUp must run first; RegisterServerDialogs then makes the component names
    // resolvable for every test.
    void SetUp() override {
        DemoWorkspaceFixture::SetUp();
        RegisterServerDialogs();
    }

    // Finds the OK button through the first QDialogButtonBox among the dialog's children.
    QPushButton* Ok(QDialog& dialog) {
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    // The restriction is stored as the string property "True"; a missing property counts as
    // unrestricted.
    bool Restricted() {
        auto value = Store().Property("ManagementRestricted");
        return value && *value == "True";
    }

    test_support::TempDir catalogDir;
    // The connector gets its own empty catalog in a temporary folder, and each call is given the
    // fixture's workspace directly.
    EmbeddedConnector connector{std::make_shared<WorkspaceCatalog>(catalogDir.Path(), Author())};
};

TEST_F(ConnectorDialogsUiTest, EachDialogIsRegisteredUnderItsName) {
    std::shared_ptr<IVXProjectManagementDialog> project;
    std::shared_ptr<IVXDataDictionaryDialog> dictionary;
    std::shared_ptr<IVXDimensionSetDialog> set;
    std::shared_ptr<IVXDimensionUnitsDialog> units;
    auto& registry = platform::ComponentRegistry::Instance();
    // Each interface is created from its own registered name; all four calls must succeed and
    // yield non-null objects.
    EXPECT_EQ(registry.CreateInstance(kProjectManagementDialogComponent, project), S_OK);
    EXPECT_EQ(registry.CreateInstance(kDataDictionaryDialogComponent, dictionary), S_OK);
    EXPECT_EQ(registry.CreateInstance(kDimensionSetDialogComponent, set), S_OK);
    EXPECT_EQ(registry.CreateInstance(kDimensionUnitsDialogComponent, units), S_OK);
    EXPECT_TRUE(project && dictionary && set && units);
}

TEST_F(ConnectorDialogsUiTest, ProjectManagementEditsDescriptionAndRestriction) {
    OnNextDialog<ProjectManagementDialog>([&](ProjectManagementDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Project Management");
        EXPECT_EQ(dialog.NameEdit()->text(), "Demo Plant");
        // The name is shown read-only; this dialog edits only the description, the restriction,
        // the hub folder and the discipline.
        EXPECT_TRUE(dialog.NameEdit()->isReadOnly());
        EXPECT_FALSE(dialog.RestrictedBox()->isChecked());
        // Angle brackets, ampersands and quotes must be stored exactly as typed.
        dialog.DescriptionEdit()->setPlainText("Ammonia plant <phase 2> & \"utilities\"");
        dialog.RestrictedBox()->click();
        Ok(dialog)->click();
    });
    ASSERT_EQ(connector.ShowProjectManagement(workspace, 0), S_OK) << LastError();
    EXPECT_EQ(Store().Property("Description"), "Ammonia plant <phase 2> & \"utilities\"");
    EXPECT_TRUE(Restricted());

    // The next opening shows what was stored; Escape keeps it.
    OnNextDialog<ProjectManagementDialog>([&](ProjectManagementDialog& dialog) {
        EXPECT_EQ(dialog.DescriptionEdit()->toPlainText(),
                  "Ammonia plant <phase 2> & \"utilities\"");
        EXPECT_TRUE(dialog.RestrictedBox()->isChecked());
        dialog.DescriptionEdit()->setPlainText("changed");
        dialog.RestrictedBox()->click();
        // Escape discards both edits, so the values saved by the first run remain.
        Press(&dialog, Qt::Key_Escape);
    });
    ASSERT_EQ(connector.ShowProjectManagement(workspace, 0), S_OK) << LastError();
    EXPECT_EQ(Store().Property("Description"), "Ammonia plant <phase 2> & \"utilities\"");
    EXPECT_TRUE(Restricted());
}

TEST_F(ConnectorDialogsUiTest, ProjectManagementRefusesAnOversizedDescription) {
    OnNextDialog<ProjectManagementDialog>([&](ProjectManagementDialog& dialog) {
        // One character over kMaxDescriptionBytes disables OK; the text is all ASCII 'x', so
        // characters and bytes count the same.
        dialog.DescriptionEdit()->setPlainText(
            QString(static_cast<qsizetype>(ProjectSettingsStore::kMaxDescriptionBytes) + 1, 'x'));
        EXPECT_FALSE(Ok(dialog)->isEnabled());
        // accept() with OK disabled leaves the dialog open and saves nothing.
        dialog.accept(); // Enter on a disabled OK does nothing either
        EXPECT_TRUE(dialog.isVisible());
        dialog.DescriptionEdit()->setPlainText("short");
        EXPECT_TRUE(Ok(dialog)->isEnabled());
        Ok(dialog)->click();
    });
    ASSERT_EQ(connector.ShowProjectManagement(workspace, 0), S_OK) << LastError();
    EXPECT_EQ(Store().Property("Description"), "short");
}

TEST_F(ConnectorDialogsUiTest, ProjectManagementSetsTheExchangeHubAndDiscipline) {
    platform::ScriptedUiHost host;
    // The scripted host answers the next folder-browse request with this path, which contains a
    // space.
    host.fileAnswers.push_back("/srv/exchange hub");
    OnNextDialog<ProjectManagementDialog>([&](ProjectManagementDialog& dialog) {
        EXPECT_TRUE(dialog.HubFolderEdit()->text().isEmpty());
        dialog.HubFolderEdit()->setText("relative/hub");
        EXPECT_FALSE(Ok(dialog)->isEnabled()); // a hub folder must be an absolute path
        dialog.BrowseButton()->click();
        EXPECT_EQ(dialog.HubFolderEdit()->text(), "/srv/exchange hub");
        EXPECT_TRUE(Ok(dialog)->isEnabled());
        // Surrounding spaces are trimmed before the discipline is stored.
        dialog.DisciplineEdit()->setText(" Piping ");
        Ok(dialog)->click();
    });
    ASSERT_EQ(connector.ShowProjectManagement(workspace, 0), S_OK) << LastError();
    EXPECT_EQ(ProjectSettingsStore::ExchangeHubFolder(Store()), "/srv/exchange hub");
    EXPECT_EQ(ProjectSettingsStore::Discipline(Store()), "Piping");

    // Emptied, the workspace exchanges through no hub.
    OnNextDialog<ProjectManagementDialog>([&](ProjectManagementDialog& dialog) {
        EXPECT_EQ(dialog.DisciplineEdit()->text(), "Piping");
        // An empty hub folder keeps OK enabled and is stored as an empty value.
        dialog.HubFolderEdit()->clear();
        Ok(dialog)->click();
    });
    ASSERT_EQ(connector.ShowProjectManagement(workspace, 0), S_OK) << LastError();
    EXPECT_EQ(ProjectSettingsStore::ExchangeHubFolder(Store()), "");
}

TEST_F(ConnectorDialogsUiTest, DataDictionaryBrowsesClassesAndTheirAttributes) {
    OnNextDialog<DataDictionaryDialog>([&](DataDictionaryDialog& dialog) {
        // The title includes the dictionary name passed to OpenDataDictionary.
        EXPECT_EQ(dialog.windowTitle(), "Data Dictionary — CT Master HVDD");
        QTreeWidget* classes = dialog.ClassTree();
        QModelIndex pump = RowWithText(*classes->model(), "ReciprocatingPump");
        ASSERT_TRUE(pump.isValid());
        EXPECT_EQ(pump.parent().data().toString(), "Pump") << "a tree by derivation";
        // Classes nest under the class they derive from, so the parent is expanded before the
        // child is clicked.
        classes->expand(pump.parent());
        ClickRow(classes, pump);
        QTreeWidget* attributes = dialog.AttributeList();
        QModelIndex stroke = RowWithText(*attributes->model(), "StrokeLength");
        ASSERT_TRUE(stroke.isValid());
        // Reads another column of the same attribute row.
        auto cell = [&](const QModelIndex& row, int column) {
            return row.sibling(row.row(), column).data().toString();
        };
        EXPECT_EQ(cell(stroke, DataDictionaryDialog::DataType), "Real");
        EXPECT_EQ(cell(stroke, DataDictionaryDialog::Dimension), "Length (mm)");
        EXPECT_EQ(cell(stroke, DataDictionaryDialog::DefinedBy), "ReciprocatingPump");
        QModelIndex material = RowWithText(*attributes->model(), "Material");
        ASSERT_TRUE(material.isValid());
        EXPECT_EQ(cell(material, DataDictionaryDialog::Enumeration), "Material");
        auto names = ColumnTexts(*attributes->model());
        EXPECT_EQ(names.front(), "DisplayName") << "inherited attributes first";
        Press(&dialog, Qt::Key_Escape);
    });
    ASSERT_EQ(connector.OpenDataDictionary(workspace, platform::Variant("CT Master HVDD")), S_OK)
        << LastError();
}

TEST_F(ConnectorDialogsUiTest, DimensionSetChoosesTheDefaultUnitSet) {
    std::shared_ptr<IVXDimensionObject> dimensions;
    ASSERT_EQ(connector.GetDimensionObject(workspace, dimensions), S_OK);
    OnNextDialog<DimensionSetDialog>([&](DimensionSetDialog& dialog) {
        QListWidget* list = dialog.UnitSetList();
        // The demo offers two unit sets with "SI" current; choosing row 1 makes "US" the default.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentItem()->text(), "SI");
        list->setCurrentRow(1);
        Ok(dialog)->click();
    });
    bool changed = false;
    ASSERT_EQ(dimensions->ShowDimensionSetDialog(0, changed), S_OK) << LastError();
    // changed reports that OK altered the stored setting.
    EXPECT_TRUE(changed);
    EXPECT_EQ(Store().Property("DefaultUnitSet"), "US");
}

TEST_F(ConnectorDialogsUiTest, DimensionUnitsChooseTheUnitOfEachDimension) {
    std::shared_ptr<IVXDimensionObject> dimensions;
    ASSERT_EQ(connector.GetDimensionObject(workspace, dimensions), S_OK);
    OnNextDialog<DimensionUnitsDialog>([&](DimensionUnitsDialog& dialog) {
        EXPECT_EQ(ColumnTexts(*dialog.DimensionList()->model()).front(), "Pressure");
        // UnitChoice(0) belongs to the first dimension in the list, "Pressure".
        QComboBox* pressure = dialog.UnitChoice(0);
        EXPECT_EQ(pressure->currentText(), "kPa g") << "units are shown by their display names";
        pressure->setCurrentIndex(pressure->findText("barg"));
        Ok(dialog)->click();
    });
    bool changed = false;
    ASSERT_EQ(dimensions->ShowDimensionUnitsDialog(0, changed), S_OK) << LastError();
    EXPECT_TRUE(changed);
    // Only the edited dimension changes in the SI set; temperature keeps degC.
    EXPECT_EQ(Store().Units().UnitFor("SI", "Pressure")->name, "barg");
    EXPECT_EQ(Store().Units().UnitFor("SI", "Temperature")->name, "degC");

    OnNextDialog<DimensionUnitsDialog>([&](DimensionUnitsDialog& dialog) {
        EXPECT_EQ(dialog.UnitChoice(0)->currentText(), "barg");
        // Escape discards the switch back to index 0, so changed is false and "barg" remains
        // stored.
        dialog.UnitChoice(0)->setCurrentIndex(0);
        Press(&dialog, Qt::Key_Escape);
    });
    ASSERT_EQ(dimensions->ShowDimensionUnitsDialog(0, changed), S_OK) << LastError();
    EXPECT_FALSE(changed);
    EXPECT_EQ(Store().Units().UnitFor("SI", "Pressure")->name, "barg");
}

} // namespace
} // namespace workspace_server
