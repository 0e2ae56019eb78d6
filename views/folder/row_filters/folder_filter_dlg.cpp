/*
 * Shows the stored filters of one view kind in a two-column tree, with buttons to add, edit and
 * delete them. Each action goes through FilterStore or the add/edit dialog, then refills the tree
 * from the store. This keeps tree row i equal to stored filter i, which SelectedFilter and the
 * dialog indexes depend on. On every show and resize, the columns are refitted to a third and two
 * thirds of the width.
 */
#include "views/folder/row_filters/folder_filter_dlg.h"

#include "foundation/com_exception.h"
#include "views/folder/row_filters/add_edit_filter.h"
#include "views/folder/row_filters/filter_store.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Window argument for Display when a delete fails.
constexpr std::int32_t kMainWindow = 1;

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Not auto-default, so that in a dialog, focusing one of these buttons does not make it the
    // default button that Enter presses.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CFolderFilterDlg::CFolderFilterDlg(bool pipe, std::vector<std::string> columnNames, QWidget* parent)
    : QWidget(parent), pipe_(pipe), columnNames_(std::move(columnNames)) {
    list_ = new QTreeWidget(this);
    list_->setObjectName("filters");
    list_->setHeaderLabels({"Filter Name", "Description"});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column is not stretched because FitColumns sets both section widths itself.
    list_->header()->setStretchLastSection(false);

    // Only private filters exist: the public ones are not offered.
    publicFilters_ = new QCheckBox("Show &public filters", this);
    publicFilters_->setObjectName("publicFilters");
    publicFilters_->setChecked(false);
    publicFilters_->setEnabled(false);
    privateFilters_ = new QCheckBox("Show p&rivate filters", this);
    privateFilters_->setObjectName("privateFilters");
    privateFilters_->setChecked(true);

    add_ = Button("&Add Filter...", "addFilter", this);
    edit_ = Button("&Edit Filter...", "editFilter", this);
    delete_ = Button("&Delete Filter", "deleteFilter", this);

    auto* checks = new QHBoxLayout;
    checks->addWidget(publicFilters_);
    checks->addWidget(privateFilters_);
    checks->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add_, edit_, delete_}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(checks);
    layout->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, &CFolderFilterDlg::OnAddFilter);
    connect(edit_, &QPushButton::clicked, this, &CFolderFilterDlg::OnEditFilter);
    connect(delete_, &QPushButton::clicked, this, &CFolderFilterDlg::OnDeleteFilter);

    ReadFilters();
}

void CFolderFilterDlg::ReadFilters() {
    list_->clear();
    for (const FilterRecord& filter : FilterStore(pipe_).ReadAll()) {
        new QTreeWidgetItem(list_, {QString::fromStdString(filter.displayName),
                                    QString::fromStdString(filter.description)});
    }
}

int CFolderFilterDlg::SelectedFilter() const {
    QList<QTreeWidgetItem*> selected = list_->selectedItems();
    // Returns -1 when nothing is selected. Otherwise the row number doubles as the store index,
    // because ReadFilters adds rows in store order.
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

void CFolderFilterDlg::OnAddFilter() {
    // The index handed to the dialog is the tree's row count, one past the last listed filter.
    CAddEditFilter dialog(pipe_, list_->topLevelItemCount(), false, columnNames_, this);
    // The tree is refilled only when the dialog is accepted; a cancelled dialog leaves it as it
    // is.
    if (dialog.exec() == QDialog::Accepted) {
        ReadFilters();
    }
}

void CFolderFilterDlg::OnEditFilter() {
    int selected = SelectedFilter();
    if (selected < 0) {
        return;
    }
    CAddEditFilter dialog(pipe_, selected, true, columnNames_, this);
    if (dialog.exec() == QDialog::Accepted) {
        ReadFilters();
    }
}

void CFolderFilterDlg::OnDeleteFilter() {
    int selected = SelectedFilter();
    if (selected < 0) {
        return;
    }
    VXComException scope("CFolderFilterDlg::OnDeleteFilter");
    try {
        if (HRESULT hr = FilterStore(pipe_).Delete(selected); Failed(hr)) {
            // The name is read from the tree, which still shows the filter because it is refilled
            // only afterwards.
            scope.Raise(VX_HERE, hr, "The filter \"%s\" could not be deleted.",
                        list_->topLevelItem(selected)->text(0).toStdString().c_str());
        }
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(kMainWindow);
    }
    // Refilled whether or not the delete succeeded, so the tree shows what the store now holds.
    ReadFilters();
}

void CFolderFilterDlg::FitColumns() {
    int width = list_->viewport()->width();
    list_->header()->resizeSection(0, width / 3);
    // The second column takes the remainder so the two widths add up to the viewport width: a
    // width of 301 gives 100 and 201.
    list_->header()->resizeSection(1, width - width / 3);
}

void CFolderFilterDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Refitted after the base handler, using the viewport width at that moment.
    FitColumns();
}

void CFolderFilterDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show refits too, using the width the viewport has once it is shown.
    FitColumns();
}
