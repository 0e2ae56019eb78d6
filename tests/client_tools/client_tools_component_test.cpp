/*
 * Tests the client tools component as the registry exposes it. It checks registration under the
 * progid built from the format and version, an exception scope's Display reaching the error dialog
 * through that registration, ErrorDisplay answering S_OK once the user closes it, and Display
 * doing nothing without the registration. SetUp and TearDown read off any pending error info, and
 * TearDown also unregisters the progid. This way no test sees another test's registration or
 * error.
 */
#include "foundation/com_exception.h"
#include "platform/component_registry.h"
#include "platform/text.h"
#include "tests/client_tools/scope_documents.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/dialog_script.h"
#include "workspace_server/client_tools/client_tools_globals.h"
#include "workspace_server/client_tools/error_display_dialog.h"

#include <QLabel>

namespace workspace_server {
namespace {

const std::string kProgId = platform::Format(kClientToolsProgIdFormat, kClientToolsVersion);

class ClientToolsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::GetErrorInfo(); }
    void TearDown() override {
        platform::ComponentRegistry::Instance().Unregister(kProgId);
        platform::GetErrorInfo();
    }
};

TEST_F(ClientToolsTest, RegisteredUnderItsProgId) {
    EXPECT_EQ(kProgId, "VXClientTools.Globals.380");
    RegisterClientTools();
    std::shared_ptr<IVXErrorDisplay> display;
    EXPECT_EQ(platform::ComponentRegistry::Instance().CreateInstance(kProgId, display), S_OK);
    EXPECT_TRUE(display);
}

TEST_F(ClientToolsTest, ScopeDisplaysItsDocumentThroughTheRegistry) {
    RegisterClientTools();
    VXComException command("CMainFrame::OnRefresh", "refreshing the workspace");
    try {
        VXComException operation("CZOVezazuzeDoc::GetSubFolders");
        operation.Raise(VX_HERE, E_FAIL, "Workspace connection is not currently open");
    }
    // The inner scope raises and unwinds; the outer command scope catches it, so the command scope
    // holds the message that Display shows below.
    VX_CATCH_ALL(command)

    QWidget owner;
    owner.show();
    std::vector<std::string> shown;
    QWidget* parent = nullptr;
    test_support::OnNextDialog<ErrorDisplayDialog>([&](ErrorDisplayDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>("description")) {
            shown.push_back(label->text().toStdString());
        }
        parent = dialog.parentWidget();
        test_support::Press(&dialog, Qt::Key_Return);
    });
    // The shown widget's window id is passed so the dialog can be parented to it, which the parent
    // check below relies on.
    command.Display(static_cast<std::int32_t>(owner.winId()));

    // Both scopes carry the message; the user reads it once.
    EXPECT_EQ(shown, (std::vector<std::string>{"Workspace connection is not currently open"}));
    EXPECT_EQ(parent, &owner);
}

TEST_F(ClientToolsTest, ErrorDisplayAnswersOkAfterTheUserClosesIt) {
    ClientToolsGlobals tools;
    test_support::OnNextDialog<ErrorDisplayDialog>(
        [](ErrorDisplayDialog& dialog) { test_support::Press(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(tools.ErrorDisplay(test_support::QuotedMessage(), {}, {}, 0), S_OK);
    EXPECT_FALSE(platform::GetErrorInfo());
}

TEST_F(ClientToolsTest, WithoutTheComponentNothingIsShown) {
    // This relies on TearDown having unregistered the progid after earlier tests registered it.
    ASSERT_FALSE(platform::ComponentRegistry::Instance().IsRegistered(kProgId));
    VXComException scope("CMainFrame::OnRefresh");
    scope.SetError(VX_HERE, E_FAIL, "boom");
    scope.Display(0); // neither throws nor shows a dialog
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace workspace_server
