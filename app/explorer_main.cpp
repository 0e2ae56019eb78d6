#include "app/explorer_main.h"

#include "platform/clipboard.h"
#include "shell/command_line.h"
#include "shell/explorer_app.h"
#include "shell/main_frame.h"
#include "shell/qt_clipboard.h"
#include "shell/qt_ui_dispatcher.h"
#include "shell/qt_ui_host.h"
#include "workspace_server/client_tools/client_tools_globals.h"
#include "workspace_server/framework/embedded_framework.h"
#include "workspace_server/packages/package_registration.h"
#include "workspace_server/services/embedded_server.h"
#include "workspace_server/ui/server_dialogs.h"

#include <QApplication>
#include <string>
#include <vector>

int RunExplorer(int argc, char** argv, const std::function<void(CMainFrame&)>& started) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (CommandLine::Parse(arguments).EndsWithoutWindow()) {
        // Registration work only: it ends without a window, so without the toolkit.
        CZOVezazuzeApp(arguments).InitInstance();
        return 0;
    }

    QApplication application(argc, argv);
    // The name, not the display name: Qt adds a display name to the title of every window,
    // and the Explorer's other windows (the query editor, its dialogs) have titles of their own.
    QApplication::setApplicationName("Corvane Halvorn V12 - Quorin - Explorer");

    workspace_server::RegisterEmbeddedServer();
    workspace_server::RegisterServerDialogs();
    workspace_server::RegisterClientTools();
    workspace_server::RegisterPackageComponents();
    workspace_server::RegisterFramework();

    CZOVezazuzeApp explorer(arguments);
    // What the program asks opens over the window the user works in: a query editor's
    // file dialog over the editor, not over the main window brought up in front of it.
    QtUiHost uiHost([&explorer]() -> QWidget* {
        if (QWidget* active = QApplication::activeWindow()) {
            return active;
        }
        return explorer.MainFrame();
    });
    platform::SetUiHost(&uiHost);
    QtClipboard clipboard;
    platform::SetClipboard(&clipboard);
    QtUiDispatcher dispatcher;
    platform::SetUiDispatcher(&dispatcher);

    int result = 0;
    if (explorer.InitInstance()) {
        if (started) {
            started(*explorer.MainFrame());
        }
        result = application.exec();
    }
    explorer.ExitInstance();
    platform::SetUiDispatcher(nullptr);
    platform::SetClipboard(nullptr);
    platform::SetUiHost(nullptr);
    return result;
}
