#pragma once

#include <QTableView>

// The editable grid of the table editor. Insert adds an empty row below the current one
// (at the end when none is current), Delete removes the current row.
class CTableList : public QTableView {
    Q_OBJECT

public:
    static constexpr int kControlId = 1091;

    explicit CTableList(QWidget* parent = nullptr);

    void AddRow();
    void RemoveRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
