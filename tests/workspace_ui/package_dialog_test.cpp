/*
 * Tests the package components that RegisterPackageComponents puts in the registry: a dialog, a
 * service and an XMpLant import. Export runs as SetValue, Show, then GetExportSetting at each
 * position, and the gathered options go to the service's Export. Import runs as Show, then the
 * file name, name rule and entries, which go to the service's Import. In these tests an export
 * dialog appears when SetValue was called first, and an import dialog when it was not.
 * ScriptedUiHost answers file browsing from the queue fileAnswers and records each request in
 * fileRequests.
 */
#include "platform/component_registry.h"
#include "platform/scripted_ui_host.h"
#include "server/component_names.h"
#include "server/package_components.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/packages/embedded_package_dialog.h"
#include "workspace_server/packages/package_export_dialog.h"
#include "workspace_server/packages/package_import_dialog.h"
#include "workspace_server/packages/package_registration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace workspace_server {
namespace {

using test_support::OnNextDialog;

class PackageDialogTest : public test_support::DemoWorkspaceFixture {
protected:
    // Registering in SetUp lets every test create the components by name.
    void SetUp() override {
        DemoWorkspaceFixture::SetUp();
        RegisterPackageComponents();
    }

    template <class Interface>
    std::shared_ptr<Interface> Create(const char* name) {
        // A failed creation is reported by the EXPECT and returns null, which the callers then
        // check or use.
        std::shared_ptr<Interface> component;
        EXPECT_EQ(platform::ComponentRegistry::Instance().CreateInstance(name, component), S_OK);
        return component;
    }

    // The settings as the client reads them, handed on to the service as its options.
    platform::VariantArray Settings(IVXPackageDialog& dialog) {
        // Positions 1 through kPackageExportSettingCount are appended in order, so Items()[0]
        // holds position 1.
        platform::VariantArray options(1);
        for (std::int32_t position = 1; position <= kPackageExportSettingCount; ++position) {
            platform::Variant value;
            EXPECT_EQ(dialog.GetExportSetting(position, value), S_OK);
            options.Append(value);
        }
        return options;
    }

    // Answers the Browse buttons from a queue, so no real file dialog opens.
    platform::ScriptedUiHost host;
};

TEST_F(PackageDialogTest, TheThreeComponentsAreRegistered) {
    EXPECT_TRUE(Create<IVXPackageDialog>(component_names::kPackageDialog));
    EXPECT_TRUE(Create<IVXPackageService>(component_names::kPackageService));
    EXPECT_TRUE(Create<IVXXMpLantImport>(component_names::kXMpLantImport));
}

TEST_F(PackageDialogTest, ExportAsksWhereAndWhatAndTheServiceWritesThere) {
    auto dialog = Create<IVXPackageDialog>(component_names::kPackageDialog);
    // The name given to SetValue becomes the suggested file, "Area 100 Feed.vxpkg", both in the
    // edit box and in the browse request.
    dialog->SetValue(std::string("Area 100 Feed"));
    std::string chosen = (dir / "area 100.vxpkg").string();
    host.fileAnswers.push_back(chosen);
    std::string suggested;
    OnNextDialog<PackageExportDialog>([&](PackageExportDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), "Export Package");
        suggested = shown.FileEdit()->text().toStdString();
        QTest::mouseClick(shown.BrowseButton(), Qt::LeftButton);
        EXPECT_EQ(shown.FileEdit()->text().toStdString(), chosen);
        // Cases index 1 comes back as Int32 1 at position 1 and shows up as Cases="Governing" in
        // the exported text. The three boxes come back at positions 2 to 4, and the cleared
        // folders box shows up as FolderStructure="False".
        shown.CasesBox()->setCurrentIndex(1);
        shown.HistoryBox()->setChecked(true);
        shown.FilesBox()->setChecked(false);
        shown.FoldersBox()->setChecked(false);
        // The quotes, ampersand and angle brackets come back unchanged at position 6.
        test_support::Type(shown.DescriptionEdit(), "For \"review\" & <check>");
        QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
    });
    bool ok = false;
    ASSERT_EQ(dialog->Show(workspace, 0, 1, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(suggested.ends_with("/Area 100 Feed.vxpkg")) << suggested;
    ASSERT_EQ(host.fileRequests.size(), 1u);
    EXPECT_EQ(host.fileRequests[0].caption, "Export Package");
    EXPECT_EQ(host.fileRequests[0].fileName, "Area 100 Feed.vxpkg");
    EXPECT_EQ(host.fileRequests[0].filter, "Packages (*.vxpkg);;All files (*)");

    platform::VariantArray options = Settings(*dialog);
    EXPECT_EQ(options.Items()[0], platform::Variant(std::int32_t{1}));
    EXPECT_EQ(options.Items()[1], platform::Variant(true));
    EXPECT_EQ(options.Items()[2], platform::Variant(false));
    EXPECT_EQ(options.Items()[3], platform::Variant(false));
    EXPECT_EQ(options.Items()[4], platform::Variant(chosen));
    EXPECT_EQ(options.Items()[5], platform::Variant(std::string("For \"review\" & <check>")));
    platform::Variant none;
    // Only positions 1 to 6 are valid, so 0 and 7 give E_INVALIDARG.
    EXPECT_EQ(dialog->GetExportSetting(0, none), E_INVALIDARG);
    EXPECT_EQ(dialog->GetExportSetting(7, none), E_INVALIDARG);

    auto service = Create<IVXPackageService>(component_names::kPackageService);
    service->AddObject(OidOf("Area 100 Feed"));
    std::string text;
    // Export writes the package to the file in the options and returns text that holds the chosen
    // settings.
    ASSERT_EQ(service->Export(workspace, options, "", text), S_OK) << LastError();
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_NE(text.find("Cases=\"Governing\""), std::string::npos);
    EXPECT_NE(text.find("FolderStructure=\"False\""), std::string::npos);
    platform::GetErrorInfo();
}

TEST_F(PackageDialogTest, ExportCancelledOrWithoutAFile) {
    auto dialog = Create<IVXPackageDialog>(component_names::kPackageDialog);
    dialog->SetValue(std::int32_t{42});
    OnNextDialog<PackageExportDialog>([&](PackageExportDialog& shown) {
        // OK stays disabled while the file is empty or holds only spaces.
        shown.FileEdit()->clear();
        EXPECT_FALSE(shown.OkButton()->isEnabled());
        test_support::Type(shown.FileEdit(), "  ");
        EXPECT_FALSE(shown.OkButton()->isEnabled());
        shown.reject();
    });
    bool ok = true;
    ASSERT_EQ(dialog->Show(workspace, 0, 1, ok), S_OK);
    EXPECT_FALSE(ok);

    // Without a name of its own the workspace names the suggested file.
    platform::Variant file;
    // The suggested file is still readable after the cancel.
    ASSERT_EQ(dialog->GetExportSetting(kPackageFile, file), S_OK);
    EXPECT_TRUE(file.Text().ends_with("/Demo Plant.vxpkg")) << file.Text();
}

TEST_F(PackageDialogTest, ImportChoosesTheFileAndTheNameRule) {
    auto dialog = Create<IVXPackageDialog>(component_names::kPackageDialog);
    std::string file = (dir / "pump.vxpkg").string();
    // The first answer is empty, so the first Browse leaves the edit empty; the second answer
    // fills it.
    host.fileAnswers.push_back(std::nullopt); // the first browse is cancelled
    host.fileAnswers.push_back(file);
    OnNextDialog<PackageImportDialog>([&](PackageImportDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), "Import Package");
        EXPECT_FALSE(shown.OkButton()->isEnabled());
        QTest::mouseClick(shown.BrowseButton(), Qt::LeftButton);
        EXPECT_TRUE(shown.FileEdit()->text().isEmpty());
        QTest::mouseClick(shown.BrowseButton(), Qt::LeftButton);
        EXPECT_EQ(shown.FileEdit()->text().toStdString(), file);
        // Index 1 of the name clash box maps to kPackageKeepNames.
        shown.NameClashBox()->setCurrentIndex(1);
        QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
    });
    bool ok = false;
    ASSERT_EQ(dialog->Show(workspace, 0, 1, ok), S_OK) << LastError();
    EXPECT_TRUE(ok);
    EXPECT_EQ(host.fileRequests.at(0).caption, "Import Package");

    std::string name;
    platform::Variant option;
    std::int32_t count = 0;
    std::string entry;
    EXPECT_EQ(dialog->GetPackageFileName(name), S_OK);
    EXPECT_EQ(name, file);
    EXPECT_EQ(dialog->GetImportOption(option), S_OK);
    EXPECT_EQ(option, platform::Variant(std::int32_t{kPackageKeepNames}));
    // Entries are numbered from 1, so this import has only entry 1, and entry 2 gives
    // E_INVALIDARG.
    EXPECT_EQ(dialog->GetEntryCount(count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(dialog->GetEntry(1, entry), S_OK);
    EXPECT_EQ(entry, file);
    std::string past;
    EXPECT_EQ(dialog->GetEntry(2, past), E_INVALIDARG);
    platform::GetErrorInfo();

    // The entry goes to the service as the client hands it on.
    auto exporter = Create<IVXPackageService>(component_names::kPackageService);
    exporter->AddObject(OidOf("P-101A"));
    // Only the file position is filled before export; the others are left as the array was built.
    platform::VariantArray options(1, 6);
    options.Put(kPackageFile, file);
    std::string text;
    ASSERT_EQ(exporter->Export(workspace, options, "", text), S_OK) << LastError();
    auto importer = Create<IVXPackageService>(component_names::kPackageService);
    std::string message;
    // The package is imported into the folder "Area 200 Reaction" under the keep-names rule, so a
    // second P-101A now exists.
    ASSERT_EQ(importer->Import(workspace, entry, option, OidOf("Area 200 Reaction"), 1, message),
              S_OK)
        << LastError();
    EXPECT_EQ(message.substr(0, message.find('\n')),
              "Imported 1 object into \"Area 200 Reaction\".");
    EXPECT_EQ(Store().Objects().FindByName("P-101A").size(), 2u) << "the names were kept";
}

TEST_F(PackageDialogTest, ImportCancelledGivesNoEntry) {
    auto dialog = Create<IVXPackageDialog>(component_names::kPackageDialog);
    // Rejecting the dialog leaves no entries, so the count is 0 rather than its start value of -1.
    OnNextDialog<PackageImportDialog>([](PackageImportDialog& shown) { shown.reject(); });
    bool ok = true;
    ASSERT_EQ(dialog->Show(workspace, 0, 1, ok), S_OK);
    EXPECT_FALSE(ok);
    std::int32_t count = -1;
    dialog->GetEntryCount(count);
    EXPECT_EQ(count, 0);
}

TEST_F(PackageDialogTest, AClosedWorkspaceShowsNothing) {
    auto dialog = Create<IVXPackageDialog>(component_names::kPackageDialog);
    // With the workspace closed, Show returns E_FAIL and sets ok to false without opening a
    // dialog.
    embedded->Close();
    bool ok = true;
    EXPECT_EQ(dialog->Show(workspace, 0, 1, ok), E_FAIL);
    EXPECT_FALSE(ok);
    platform::GetErrorInfo();
}

} // namespace
} // namespace workspace_server
