#pragma once

#include "server/package_components.h"

#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace workspace_server {

// "Import Package": the package file, chosen through the UI host's open dialog
// ("Browse..."), and what to do with names the workspace already uses. OK is enabled
// while a file is named.
class PackageImportDialog : public QDialog {
    Q_OBJECT

public:
    PackageImportDialog(const std::string& file, PackageNameClash clash, QWidget* parent = nullptr);

    // The named file without blanks around it.
    std::string File() const;
    PackageNameClash NameClash() const;

    QLineEdit* FileEdit() const { return file_; }
    QPushButton* BrowseButton() const { return browse_; }
    QComboBox* NameClashBox() const { return nameClash_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void Browse();
    void Check();

    QLineEdit* file_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* nameClash_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace workspace_server
