#pragma once

#include "shell/command_line.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
struct VXComException;

// The application: start-up in its order (help path, registration switches, settings key,
// main frame, a folder view and a filter view, the window, then the workspace named on the
// command line or the connect dialog) and the work at exit.
class CZOVezazuzeApp {
public:
    explicit CZOVezazuzeApp(std::vector<std::string> arguments);
    ~CZOVezazuzeApp();

    // True to run the event loop; false to end at once (a registration switch, or a help
    // path that cannot be made).
    bool InitInstance();
    void ExitInstance();

    CMainFrame* MainFrame() const { return frame_.get(); }
    const std::string& HelpFilePath() const { return helpFilePath_; }
    // The application's key in the settings tree, without "Software\".
    const std::string& RegistryKey() const { return registryKey_; }

    // The key formed from a product key and a version key.
    static std::string MakeRegistryKey(const std::string& productKey,
                                       const std::string& versionKey);

private:
    // Runs one start-up step that reaches the server in the start-up scope, unless an
    // earlier one failed.
    static void RunServerStep(VXComException& scope, const std::function<void()>& step);
    void ReadRegistryKey(VXComException& scope);
    void RegisterWithConnector();

    CommandLine commandLine_;
    std::string helpFilePath_;
    std::string registryKey_;
    std::unique_ptr<CMainFrame> frame_;
};
