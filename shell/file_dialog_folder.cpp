/*
 * Keeps the last folder under one user setting value, checking on each read that it still exists.
 */
#include "shell/file_dialog_folder.h"

#include "foundation/settings_store.h"
#include "platform/error_info.h"
#include "shell/widget_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <string>

namespace {

constexpr const char* kKey = "ZOVezazuze\\Settings\\FileDialog";
constexpr const char* kValue = "LastFolder";

bool IsFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString FileDialogFolder::Start() {
    std::string last;
    // A read that succeeds but names a folder that is gone falls through to the documents folder,
    // as does a failed read.
    if (Succeeded(ReadSetting(kKey, kValue, SettingsScope::User, last))) {
        if (QString folder = ToQString(last); IsFolder(folder)) {
            return folder;
        }
    } else {
        // A failed read's error info is fetched and dropped, so the fallback below is used.
        platform::GetErrorInfo();
    }
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty documents location fails IsFolder, so the home folder is used then.
    return IsFolder(documents) ? documents : QDir::homePath();
}

void FileDialogFolder::Remember(const QString& folder) {
    if (Failed(WriteSetting(kKey, kValue, ToUtf8(folder)))) {
        platform::GetErrorInfo();
    }
}
