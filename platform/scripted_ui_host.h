#pragma once

#include "platform/ui_host.h"

#include <deque>

namespace platform {

// A UI host that records what the program shows or starts and answers from queues:
// the stand-in for a user in tests and in runs without a display. An empty queue
// answers a message with its first button and a file or folder dialog with cancel.
class ScriptedUiHost : public UiHost {
public:
    struct ProgramStart {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingDirectory;
    };

    // Installs itself as the current host for its lifetime, then puts back the one before.
    ScriptedUiHost() : previous_(&CurrentUiHost()) { SetUiHost(this); }
    ~ScriptedUiHost() override { SetUiHost(previous_); }
    ScriptedUiHost(const ScriptedUiHost&) = delete;
    ScriptedUiHost& operator=(const ScriptedUiHost&) = delete;

    std::vector<MessageRequest> messages;
    std::deque<MessageResult> answers;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::string> openedDocuments;
    std::vector<ProgramStart> startedPrograms;
    bool programStartSucceeds = true;
    bool openSucceeds = true;
    int waitCursorDepth = 0;
    int waitCursorShown = 0;

    std::vector<std::string> MessageTexts() const;

    MessageResult ShowMessage(const MessageRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& caption,
                                            const std::string& startFolder) override;
    bool OpenWithDefaultHandler(const std::string& path) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory) override;

private:
    std::optional<std::string> NextFileAnswer();

    UiHost* previous_;
};

} // namespace platform
