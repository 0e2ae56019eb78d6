#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTreeWidget;

// The "Filter" page of the folder and pipe settings: the stored filters of one view kind,
// with adding, editing and deleting them. Changes are written at once, not when the
// settings dialog closes.
class CFolderFilterDlg : public QWidget {
    Q_OBJECT

public:
    // `columnNames` are the DisplayNames of the stored columns of the same view kind, which
    // the add/edit dialog offers; `pipe` picks the pipe view's filters.
    CFolderFilterDlg(bool pipe, std::vector<std::string> columnNames, QWidget* parent = nullptr);

    // Refills the list: item i is stored filter i.
    void ReadFilters();

    void OnAddFilter();
    void OnEditFilter();
    void OnDeleteFilter();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int SelectedFilter() const;
    void FitColumns();

    bool pipe_;
    std::vector<std::string> columnNames_;
    QTreeWidget* list_ = nullptr;
    QCheckBox* publicFilters_ = nullptr;
    QCheckBox* privateFilters_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
};
