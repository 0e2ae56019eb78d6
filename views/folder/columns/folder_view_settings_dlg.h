#pragma once

#include "views/folder/columns/folder_view_dlg.h"

#include <QDialog>

class CFolderFilterDlg;
class QTabWidget;

// "Folder Settings": the column page ("View", shown first) and the filter page ("Filter")
// of the folder list or of the pipe list. OK stores the column page; the filter page
// stores each filter as it is added, edited or deleted.
class CFolderViewSettingsDlg : public QDialog {
    Q_OBJECT

public:
    // `attributeNames`: the workspace's, for the column page's attribute box.
    explicit CFolderViewSettingsDlg(bool pipe, QWidget* parent = nullptr,
                                    AttributeNames attributeNames = std::nullopt);

    QTabWidget& Tabs() const { return *tabs_; }
    CFolderViewDlg& ColumnPage() const { return *columnPage_; }

    // Saves the column page; a failed save was shown and keeps the dialog open.
    void accept() override;

private:
    QTabWidget* tabs_ = nullptr;
    CFolderViewDlg* columnPage_ = nullptr;
    CFolderFilterDlg* filterPage_ = nullptr;
};
