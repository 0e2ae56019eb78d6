/*
 * Builds the Folder Settings dialog for the pipe or the folder list. The stored column names are
 * read once for the filter page, both pages become tabs, and OK stores the column page before the
 * dialog closes.
 */
#include "views/folder/columns/folder_view_settings_dlg.h"

#include "views/folder/columns/column_store.h"
#include "views/folder/columns/folder_view_dlg.h"
#include "views/folder/row_filters/folder_filter_dlg.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CFolderViewSettingsDlg::CFolderViewSettingsDlg(bool pipe, QWidget* parent,
                                               AttributeNames attributeNames)
    : QDialog(parent) {
    setWindowTitle(tr("Folder Settings"));
    const ColumnList list = pipe ? ColumnList::Pipe : ColumnList::Folder;
    std::vector<std::string> columnNames;
    // The filter page gets the names stored at opening, not the column page's later, unsaved
    // edits.
    for (const ColumnDefinition& column : CColumnStore(list).Load()) {
        columnNames.push_back(column.displayName);
    }
    tabs_ = new QTabWidget(this);
    columnPage_ = new CFolderViewDlg(list, tabs_, std::move(attributeNames));
    filterPage_ = new CFolderFilterDlg(pipe, std::move(columnNames), tabs_);
    tabs_->addTab(columnPage_, tr("View"));
    tabs_->addTab(filterPage_, tr("Filter"));
    tabs_->setCurrentIndex(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

// A failed save returns before QDialog::accept, so the dialog and the user's edits stay open;
// Cancel stores nothing from the column page.
void CFolderViewSettingsDlg::accept() {
    if (Failed(columnPage_->SaveData())) {
        return;
    }
    QDialog::accept();
}
