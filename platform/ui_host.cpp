/*
 * Supplies the fallback host used until SetUiHost installs another: messages go to stderr,
 * questions get fixed answers, and the choosers and launchers report that nothing was chosen or
 * started. CurrentUiHost returns whichever host the static pointer holds.
 */
#include "platform/ui_host.h"

#include <cstdio>

namespace platform {
namespace {

class ConsoleUiHost : public UiHost {
public:
    MessageResult ShowMessage(const MessageRequest& request) override {
        std::fprintf(stderr, "%s%s%s\n", request.caption.c_str(),
                     request.caption.empty() ? "" : ": ", request.text.c_str());
        // YesNo and YesNoCancel answer Yes; Ok and OkCancel fall to the default and answer Ok.
        switch (request.buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageResult::Yes;
        case MessageButtons::RetryCancel:
            return MessageResult::Cancel; // never loop on a retry nobody can answer
        default:
            return MessageResult::Ok;
        }
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    // An empty optional tells the caller no file was chosen, the same answer as a cancelled
    // dialog.
    std::optional<std::string> ChooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return {};
    }
    bool OpenWithDefaultHandler(const std::string&) override { return false; }
    bool StartProgram(const std::string&, const std::vector<std::string>&,
                      const std::string&) override {
        return false;
    }
};

ConsoleUiHost consoleHost;
UiHost* currentHost = &consoleHost;

} // namespace

UiHost& CurrentUiHost() {
    return *currentHost;
}

void SetUiHost(UiHost* host) {
    // Null reinstalls the console host; a host passed here must stay alive for as long as it is
    // current.
    currentHost = host ? host : &consoleHost;
}

} // namespace platform
