#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QDialogButtonBox;
class QListWidget;

namespace workspace_server {

// "Dimension Set": the workspace's unit sets with the default one chosen. OK is enabled
// while a set is chosen and puts its name into `chosen`.
class DimensionSetDialog : public QDialog {
    Q_OBJECT

public:
    DimensionSetDialog(const std::vector<std::string>& unitSets, std::string& chosen,
                       QWidget* parent = nullptr);

    QListWidget* UnitSetList() const { return list_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

    void accept() override;

private:
    std::string& chosen_;
    QListWidget* list_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace workspace_server
