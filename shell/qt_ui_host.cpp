/*
 * Implements the UI host with Qt widgets: message boxes, file and folder dialogs, a nested wait
 * cursor, desktop URL opening and detached processes. Platform icons, buttons and answers are
 * translated to and from QMessageBox values by the helper switches. All three file dialogs share
 * RunFileDialog, which sizes the dialog, starts it in the request's folder or the remembered one,
 * and remembers the chosen folder. `waitCursorDepth_` counts Begin calls not yet ended, and
 * ShowMessage reads it to show an arrow over the box.
 */
#include "shell/qt_ui_host.h"

#include "shell/file_dialog_folder.h"
#include "shell/widget_text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
#include <QUrl>

namespace {

QMessageBox::Icon IconOf(platform::MessageIcon icon) {
    switch (icon) {
    case platform::MessageIcon::Information:
        return QMessageBox::Information;
    case platform::MessageIcon::Warning:
        return QMessageBox::Warning;
    case platform::MessageIcon::Error:
        return QMessageBox::Critical;
    case platform::MessageIcon::Question:
        return QMessageBox::Question;
    // Any unlisted icon value shows no icon.
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(platform::MessageButtons buttons) {
    switch (buttons) {
    case platform::MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case platform::MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case platform::MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case platform::MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    // Any unlisted button set falls back to a single OK.
    default:
        return QMessageBox::Ok;
    }
}

platform::MessageResult ResultOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return platform::MessageResult::Cancel;
    case QMessageBox::Yes:
        return platform::MessageResult::Yes;
    case QMessageBox::No:
        return platform::MessageResult::No;
    case QMessageBox::Retry:
        return platform::MessageResult::Retry;
    // Any answer not listed, such as a closed box with only OK, maps to Ok.
    default:
        return platform::MessageResult::Ok;
    }
}

// Large enough that long file names show whole (the dialog's own size cuts them short),
// within the screen; the names take the width the other columns leave.
void ShowWholeNames(QFileDialog& dialog) {
    QSize size(1000, 640);
    if (const QScreen* screen = dialog.screen()) {
        // The size is capped at nine tenths of the available screen. On a 1000x600 area the cap is
        // 900x540, so the dialog opens at 900x540 rather than 1000x640.
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    dialog.resize(size);
    // The stretch applies only if the dialog has a child tree view named "treeView". Otherwise the
    // sizing alone is kept.
    if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

// Where the dialog opens: the caller's folder, else the one the user chose in last; a
// file name is selected in it.
QString StartPath(const platform::FileDialogRequest& request) {
    QString folder =
        request.directory.empty() ? FileDialogFolder::Start() : ToQString(request.directory);
    QString name = ToQString(request.fileName);
    if (name.isEmpty()) {
        return folder;
    }
    // An absolute file name is used as is. A relative one is joined to the folder, so "a.txt" in
    // folder F opens at F/a.txt.
    return QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name);
}

std::optional<std::string> RunFileDialog(QWidget* owner, const platform::FileDialogRequest& request,
                                         QFileDialog::AcceptMode acceptMode,
                                         QFileDialog::FileMode fileMode) {
    QFileDialog dialog(owner, ToQString(request.caption), StartPath(request),
                       ToQString(request.filter));
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    // Folder-only listing is turned on for directory mode and explicitly off for the file modes.
    dialog.setOption(QFileDialog::ShowDirsOnly, fileMode == QFileDialog::Directory);
    ShowWholeNames(dialog);
    // A cancelled dialog and an accepted one with no selection both give nothing, and the
    // remembered folder is left unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    QString chosen = dialog.selectedFiles().front();
    // In directory mode the chosen path is itself the folder to remember. For a file, its
    // containing folder is remembered.
    FileDialogFolder::Remember(
        fileMode == QFileDialog::Directory ? chosen : QFileInfo(chosen).absolutePath());
    return ToUtf8(chosen);
}

} // namespace

platform::MessageResult QtUiHost::ShowMessage(const platform::MessageRequest& request) {
    // An empty caption falls back to the application's name.
    QMessageBox box(IconOf(request.icon),
                    request.caption.empty() ? QApplication::applicationName()
                                            : ToQString(request.caption),
                    ToQString(request.text), ButtonsOf(request.buttons), Owner());
    // A wait cursor must not hide that the program is asking something.
    if (waitCursorDepth_ > 0) {
        // This pushes an arrow override on top of the wait cursor and pops it after the box
        // closes, so the wait cursor returns.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    int answer = box.exec();
    if (waitCursorDepth_ > 0) {
        QApplication::restoreOverrideCursor();
    }
    return ResultOf(answer);
}

void QtUiHost::BeginWaitCursor() {
    ++waitCursorDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUiHost::EndWaitCursor() {
    // An End without a matching Begin is ignored, so the override stack never loses an entry it
    // did not push.
    if (waitCursorDepth_ > 0) {
        --waitCursorDepth_;
        QApplication::restoreOverrideCursor();
    }
}

std::optional<std::string> QtUiHost::ChooseOpenFile(const platform::FileDialogRequest& request) {
    return RunFileDialog(Owner(), request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

std::optional<std::string> QtUiHost::ChooseSaveFile(const platform::FileDialogRequest& request) {
    return RunFileDialog(Owner(), request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

std::optional<std::string> QtUiHost::ChooseFolder(const std::string& caption,
                                                  const std::string& startFolder) {
    // The request is built from the caption and start folder alone, so a non-empty start folder
    // takes precedence over the remembered one.
    return RunFileDialog(Owner(), {caption, startFolder, "", ""}, QFileDialog::AcceptOpen,
                         QFileDialog::Directory);
}

bool QtUiHost::OpenWithDefaultHandler(const std::string& path) {
    // fromUserInput turns a local path into a file URL. An unusable input yields an invalid URL,
    // and the answer is false.
    QUrl url = QUrl::fromUserInput(ToQString(path));
    if (!url.isValid()) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool QtUiHost::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& workingDirectory) {
    // The arguments go to the program as they are: no shell ever reads them.
    QStringList list;
    for (const std::string& argument : arguments) {
        list << ToQString(argument);
    }
    // The result is true only when the process could be started. It keeps running independently of
    // this one.
    return QProcess::startDetached(ToQString(program), list, ToQString(workingDirectory));
}
