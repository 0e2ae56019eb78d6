#pragma once

#include <QDialog>

class QListWidget;
class QMdiArea;

// "Windows": the open view windows, to activate one or close the ones selected.
class CWindowsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CWindowsDlg(QMdiArea& area, QWidget* parent = nullptr);

    void ActivateSelected();
    void CloseSelected();

private:
    void Fill();

    QMdiArea& area_;
    QListWidget* list_ = nullptr;
};
