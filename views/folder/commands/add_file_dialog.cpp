/*
 * Builds the open-file request and answers the path the UI host's dialog returns, if any.
 */
#include "views/folder/commands/add_file_dialog.h"

#include "platform/ui_host.h"

std::optional<std::string> ChooseFileToAdd() {
    platform::FileDialogRequest request;
    request.caption = "Select File";
    request.filter = "All Files (*)";
    return platform::CurrentUiHost().ChooseOpenFile(request);
}
