/*
 * Holds the parts both package dialogs share: the file row with its Browse button, open and save
 * choices routed through the current UI host with the package filter, and a suggested file name in
 * the home folder.
 */
#include "workspace_server/packages/package_file_dialogs.h"

#include "platform/ui_host.h"
#include "platform/user_folders.h"
#include "workspace_server/ui/ui_text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

namespace workspace_server {

void AddPackageFileRow(QWidget& owner, QFormLayout& form, const std::string& file, QLineEdit*& edit,
                       QPushButton*& browse) {
    auto* row = new QHBoxLayout;
    edit = new QLineEdit(ToQString(file), &owner);
    edit->setObjectName("packageFile");
    browse = new QPushButton(QObject::tr("&Browse..."), &owner);
    browse->setObjectName("browse");
    // Keeps Browse from becoming the button Enter presses while it has focus, so Enter still goes
    // to the dialog's default OK button.
    browse->setAutoDefault(false);
    row->addWidget(edit, 1);
    row->addWidget(browse);
    // A row of two widgets has no buddy of its own: the label is given the field.
    auto* label = new QLabel(QObject::tr("Package &file:"), &owner);
    label->setBuddy(edit);
    form.addRow(label, row);
}

namespace {

// Splits the current path into the starting folder and file name: "/data/pump.vxpkg" gives "/data"
// and "pump.vxpkg", while a bare "pump.vxpkg" gives no folder.
platform::FileDialogRequest Request(const char* caption, const std::string& current) {
    std::filesystem::path path(current);
    platform::FileDialogRequest request;
    request.caption = caption;
    request.directory = path.has_parent_path() ? path.parent_path().string() : std::string();
    request.fileName = path.filename().string();
    request.filter = kPackageFileFilter;
    return request;
}

} // namespace

std::optional<std::string> ChoosePackageToWrite(const std::string& current) {
    return platform::CurrentUiHost().ChooseSaveFile(Request("Export Package", current));
}

std::optional<std::string> ChoosePackageToRead(const std::string& current) {
    return platform::CurrentUiHost().ChooseOpenFile(Request("Import Package", current));
}

std::string SuggestedPackageFile(const std::string& name) {
    std::string fileName;
    // An empty name becomes "Package", so fileName is never empty when front() is taken below.
    for (char c : name.empty() ? std::string("Package") : name) {
        // Slashes, backslashes and control characters below 0x20 become "_", so "A/B" gives "A_B".
        bool unfit = c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
        fileName += unfit ? '_' : c;
    }
    // For example, ".cfg" becomes "_cfg.vxpkg".
    if (fileName.front() == '.') {
        fileName.front() = '_'; // not a hidden file
    }
    return (platform::HomeFolder() / (fileName + kPackageFileExtension)).string();
}

} // namespace workspace_server
