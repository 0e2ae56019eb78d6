// The Explorer: the application's start-up.
#include "app/screenshot.h"
#include "platform/clipboard.h"
#include "shell/command_line.h"
#include "shell/main_frame.h"
#include "shell/qt_clipboard.h"
#include "shell/qt_ui_host.h"
#include "workspace_server/client_tools/client_tools_globals.h"
#include "workspace_server/packages/package_registration.h"
#include "workspace_server/services/embedded_server.h"
#include "workspace_server/ui/server_dialogs.h"

#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLine commandLine = CommandLine::Parse(arguments);
    if (commandLine.EndsWithoutWindow()) {
        // The module publishes no component classes: there is nothing to register.
        return 0;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName("Corvane Halvorn V12 - Quorin - Explorer");

    workspace_server::RegisterEmbeddedServer();
    workspace_server::RegisterServerDialogs();
    workspace_server::RegisterClientTools();
    workspace_server::RegisterPackageComponents();

    CMainFrame frame;
    QtUiHost uiHost([&frame] { return static_cast<QWidget*>(&frame); });
    platform::SetUiHost(&uiHost);
    QtClipboard clipboard;
    platform::SetClipboard(&clipboard);

    frame.show();
    frame.OpenAtStartup(commandLine.workspaceName);

    if (const char* file = std::getenv("EXPLORER_SCREENSHOT")) {
        const char* scenario = std::getenv("EXPLORER_SCREENSHOT_SCENARIO");
        TakeScreenshotLater(frame, scenario ? scenario : "start", file);
    }
    int result = application.exec();
    platform::SetClipboard(nullptr);
    platform::SetUiHost(nullptr);
    return result;
}
