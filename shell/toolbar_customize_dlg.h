#pragma once

#include <QDialog>
#include <utility>
#include <vector>

class QListWidget;

// "Customize": which commands the standard toolbar shows. Every menu command is listed in
// menu order with a check mark for those on the toolbar.
class CToolbarCustomizeDlg : public QDialog {
    Q_OBJECT

public:
    // `available`: each command's id and menu text; `chosen`: the ids on the toolbar now.
    CToolbarCustomizeDlg(const std::vector<std::pair<int, QString>>& available,
                         const std::vector<int>& chosen, QWidget* parent = nullptr);

    std::vector<int> ChosenCommands() const;

private:
    QListWidget* list_ = nullptr;
};
