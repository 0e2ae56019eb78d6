#include "shell/qt_ui_host.h"

#include "shell/widget_text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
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
    default:
        return platform::MessageResult::Ok;
    }
}

std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return ToUtf8(path);
}

} // namespace

platform::MessageResult QtUiHost::ShowMessage(const platform::MessageRequest& request) {
    QMessageBox box(IconOf(request.icon),
                    request.caption.empty() ? QApplication::applicationDisplayName()
                                            : ToQString(request.caption),
                    ToQString(request.text), ButtonsOf(request.buttons), Owner());
    // A wait cursor must not hide that the program is asking something.
    if (waitCursorDepth_ > 0) {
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
    if (waitCursorDepth_ > 0) {
        --waitCursorDepth_;
        QApplication::restoreOverrideCursor();
    }
}

std::optional<std::string> QtUiHost::ChooseOpenFile(const platform::FileDialogRequest& request) {
    QString start = ToQString(request.directory);
    if (!request.fileName.empty()) {
        start = start.isEmpty() ? ToQString(request.fileName) : start + "/" + ToQString(request.fileName);
    }
    return Chosen(
        QFileDialog::getOpenFileName(Owner(), ToQString(request.caption), start, ToQString(request.filter)));
}

std::optional<std::string> QtUiHost::ChooseSaveFile(const platform::FileDialogRequest& request) {
    QString start = ToQString(request.directory);
    if (!request.fileName.empty()) {
        start = start.isEmpty() ? ToQString(request.fileName) : start + "/" + ToQString(request.fileName);
    }
    return Chosen(
        QFileDialog::getSaveFileName(Owner(), ToQString(request.caption), start, ToQString(request.filter)));
}

std::optional<std::string> QtUiHost::ChooseFolder(const std::string& caption,
                                                  const std::string& startFolder) {
    return Chosen(QFileDialog::getExistingDirectory(Owner(), ToQString(caption), ToQString(startFolder)));
}

bool QtUiHost::OpenWithDefaultHandler(const std::string& path) {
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
    return QProcess::startDetached(ToQString(program), list, ToQString(workingDirectory));
}
