#pragma once

#include "platform/ui_host.h"

#include <functional>

class QWidget;

// The UI host of the running application: real message boxes, file and folder dialogs,
// the wait cursor, the desktop's default handler and detached program starts. A file or
// folder dialog opens where FileDialogFolder says unless its caller names a folder, and
// the folder the user chooses in is remembered for the next.
class QtUiHost : public platform::UiHost {
public:
    // `owner` gives the window dialogs belong to (the main window once it exists).
    explicit QtUiHost(std::function<QWidget*()> owner = {}) : owner_(std::move(owner)) {}

    platform::MessageResult ShowMessage(const platform::MessageRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    std::optional<std::string> ChooseOpenFile(const platform::FileDialogRequest& request) override;
    std::optional<std::string> ChooseSaveFile(const platform::FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& caption,
                                            const std::string& startFolder) override;
    bool OpenWithDefaultHandler(const std::string& path) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory) override;

private:
    QWidget* Owner() const { return owner_ ? owner_() : nullptr; }

    std::function<QWidget*()> owner_;
    int waitCursorDepth_ = 0;
};
