/*
 * Renders three dialogs on the fixture's demo workspace and checks that each picture is really
 * drawn. The three are the class selector filtered by a typed search, the claim dialog for the
 * object V-201, and the connect dialog over a catalog of two created workspaces plus one added in
 * the model. Check shows a dialog, lets pending events run and grabs it. It then tests the
 * picture's size and content, saves it as a PNG when WORKSPACE_UI_SCREENSHOTS is set, and hides
 * the dialog again.
 */
#include "tests/support/dialog_driver.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/model/workspace_catalog.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/ui/choice_dialog.h"
#include "workspace_server/ui/claim_dialog.h"
#include "workspace_server/ui/class_selector_model.h"
#include "workspace_server/ui/connect_dialog.h"
#include "workspace_server/ui/connect_model.h"

#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>

namespace workspace_server {
namespace {

// Renders dialogs as a user would see them. With WORKSPACE_UI_SCREENSHOTS naming a
// folder the pictures are kept there for a person to look at.
class ScreenshotTest : public test_support::DemoWorkspaceFixture {
protected:
    void Check(QWidget& dialog, const char* name) {
        dialog.show();
        // Pending show, layout and paint events have to run before the grab, so that the picture
        // holds the dialog as laid out.
        QApplication::processEvents();
        QImage image = dialog.grab().toImage();
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GE(image.width(), 300) << name;
        EXPECT_GE(image.height(), 150) << name;
        // Something was drawn: the picture is not one flat colour.
        QRgb first = image.pixel(0, 0);
        bool varied = false;
        // Samples every third pixel in both directions and stops at the first one that differs
        // from the top-left pixel; a window of one flat colour leaves varied false.
        for (int y = 0; y < image.height() && !varied; y += 3) {
            for (int x = 0; x < image.width() && !varied; x += 3) {
                varied = image.pixel(x, y) != first;
            }
        }
        EXPECT_TRUE(varied) << name;
        // getenv gives null when the variable is unset, and then no file is written.
        if (const char* folder = std::getenv("WORKSPACE_UI_SCREENSHOTS")) {
            auto file = std::filesystem::path(folder) / (std::string(name) + ".png");
            EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
        }
        dialog.hide();
    }
};

TEST_F(ScreenshotTest, TheClassSelectorAndTheClaimDialogRender) {
    ClassSelectorModel classes;
    classes.SetRootClass("FolderItem");
    classes.SetCurrentClass("CentrifugalPump");
    classes.Load(Store().Classes());
    ChoiceDialog selector(classes.List(), "Select Class",
                          "Choose a class of the kind Folder Item:", ChoiceListView::Search::Shown);
    // Typing into the search box makes the picture show the filtered list rather than the full
    // class list.
    test_support::Type(test_support::SearchBox(selector), "pump");
    Check(selector, "class_selector");

    ClaimModel claim;
    claim.SetSubject(ClaimSubject::Load(Store(), OidOf("V-201"), Author().user));
    ClaimDialog dialog(claim);
    Check(dialog, "claim_dialog");
}

TEST_F(ScreenshotTest, TheConnectDialogRenders) {
    WorkspaceCatalog catalog(dir / "workspaces", Author());
    catalog.Create("Gas Plant Revamp");
    catalog.Create("Unit 400 Debottlenecking");
    ConnectModel model(catalog);
    model.Load();
    model.AddNewWorkspace("Tie-ins 2025");
    ConnectDialog dialog(model, QString::fromStdString(catalog.Folder().string()));
    Check(dialog, "connect_dialog");
}

} // namespace
} // namespace workspace_server
