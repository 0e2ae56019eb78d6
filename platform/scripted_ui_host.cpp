/*
 * Plays the user in tests. Each call is first recorded in a public vector, then answered either
 * from a public queue that tests fill in advance or from a fixed default. Tests read the vectors
 * afterwards to check what the program asked.
 */
#include "platform/scripted_ui_host.h"

namespace platform {

std::vector<std::string> ScriptedUiHost::MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages) {
        texts.push_back(m.text);
    }
    return texts;
}

// The request is recorded even when a queued answer decides the result. A queued answer applies
// whatever buttons the request offers.
MessageResult ScriptedUiHost::ShowMessage(const MessageRequest& request) {
    messages.push_back(request);
    if (!answers.empty()) {
        MessageResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With no script, the first button wins: Yes for either yes/no layout, Retry for RetryCancel,
    // and Ok for all others.
    switch (request.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageResult::Yes;
    case MessageButtons::RetryCancel:
        return MessageResult::Retry;
    default:
        return MessageResult::Ok;
    }
}

// Depth follows nesting and returns to 0 when begin and end calls balance. Shown only grows, so it
// still tells that the cursor appeared after the depth is back to 0.
void ScriptedUiHost::BeginWaitCursor() {
    ++waitCursorDepth;
    ++waitCursorShown;
}

// Depth is not clamped, so an extra end call makes it negative.
void ScriptedUiHost::EndWaitCursor() {
    --waitCursorDepth;
}

// A queued nullopt answers as cancel, the same as an empty queue.
std::optional<std::string> ScriptedUiHost::NextFileAnswer() {
    if (fileAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedUiHost::ChooseOpenFile(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    return NextFileAnswer();
}

std::optional<std::string> ScriptedUiHost::ChooseSaveFile(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    return NextFileAnswer();
}

std::optional<std::string> ScriptedUiHost::ChooseFolder(const std::string& caption,
                                                        const std::string& startFolder) {
    // A folder request is recorded as a file request that has only a caption and a start folder.
    fileRequests.push_back({caption, startFolder, {}, {}});
    return NextFileAnswer();
}

bool ScriptedUiHost::OpenWithDefaultHandler(const std::string& path) {
    openedDocuments.push_back(path);
    return openSucceeds;
}

bool ScriptedUiHost::StartProgram(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& workingDirectory) {
    startedPrograms.push_back({program, arguments, workingDirectory});
    return programStartSucceeds;
}

} // namespace platform
