#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageResult { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

struct FileDialogRequest {
    std::string caption;
    std::string directory;
    std::string fileName;
    std::string filter; // "Query files (*.vxq);;All files (*)"
};

// Everything the program shows or starts outside its own windows goes through this
// one interface, so tests can record and answer it.
class UiHost {
public:
    virtual ~UiHost() = default;

    virtual MessageResult ShowMessage(const MessageRequest& request) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseFolder(const std::string& caption,
                                                    const std::string& startFolder) = 0;
    virtual bool OpenWithDefaultHandler(const std::string& path) = 0;
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingDirectory) = 0;
};

// The host in use. Until one is installed, a host that writes messages to stderr,
// answers every question with its first button and chooses no file.
UiHost& CurrentUiHost();
void SetUiHost(UiHost* host);

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { CurrentUiHost().BeginWaitCursor(); }
    ~WaitCursor() { CurrentUiHost().EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace platform
