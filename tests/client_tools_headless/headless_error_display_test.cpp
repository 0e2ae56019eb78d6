#include "platform/error_info.h"
#include "workspace_server/client_tools/client_tools_globals.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace workspace_server {
namespace {

// A process without a user interface cannot show the error: the display fails with its
// own error document instead of crashing.
TEST(HeadlessErrorDisplayTest, FailsWithoutAWidgetApplication) {
    for (bool withCoreApplication : {false, true}) {
        int argc = 1;
        char name[] = "headless";
        char* argv[] = {name, nullptr};
        std::unique_ptr<QCoreApplication> core;
        if (withCoreApplication) {
            core = std::make_unique<QCoreApplication>(argc, argv);
        }
        ClientToolsGlobals tools;
        EXPECT_EQ(tools.ErrorDisplay("<VXError Desc=\"boom\" HR=\"E_FAIL\" />", {}, {}, 0),
                  E_UNEXPECTED)
            << withCoreApplication;
        platform::ErrorInfoPtr error = platform::GetErrorInfo();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Source(), "ClientTools::ErrorDisplay");
        EXPECT_TRUE(error->Description().starts_with("<VXError Desc=\"The workspace server "
                                                     "cannot show a dialog"))
            << error->Description();
    }
}

} // namespace
} // namespace workspace_server
