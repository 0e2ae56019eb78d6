#pragma once

#include "workspace_server/packages/package_export_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace workspace_server {

// "Export Package": where the package goes and what it takes along. The file is chosen
// through the UI host's save dialog ("Browse..."); OK is enabled while a file is named.
class PackageExportDialog : public QDialog {
    Q_OBJECT

public:
    PackageExportDialog(const PackageExportSettings& settings, QWidget* parent = nullptr);

    PackageExportSettings Settings() const;

    QLineEdit* FileEdit() const { return file_; }
    QPushButton* BrowseButton() const { return browse_; }
    QComboBox* CasesBox() const { return cases_; }
    QCheckBox* HistoryBox() const { return history_; }
    QCheckBox* FilesBox() const { return files_; }
    QCheckBox* FoldersBox() const { return folders_; }
    QLineEdit* DescriptionEdit() const { return description_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void Browse();
    void Check();

    QLineEdit* file_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* cases_ = nullptr;
    QCheckBox* history_ = nullptr;
    QCheckBox* files_ = nullptr;
    QCheckBox* folders_ = nullptr;
    QLineEdit* description_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace workspace_server
