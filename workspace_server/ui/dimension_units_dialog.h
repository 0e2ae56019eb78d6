#pragma once

#include "workspace_server/services/core/dimension_settings.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QTreeWidget;

namespace workspace_server {

// "Dimension Units": one row per dimension with a choice of its units, showing the unit
// the unit set shows it in. OK puts each row's choice into the rows given.
class DimensionUnitsDialog : public QDialog {
    Q_OBJECT

public:
    DimensionUnitsDialog(const std::string& unitSet, std::vector<DimensionUnitRow>& rows,
                         QWidget* parent = nullptr);

    QTreeWidget* DimensionList() const { return list_; }
    // The unit choice of the row, by position.
    QComboBox* UnitChoice(int row) const { return choices_.at(static_cast<std::size_t>(row)); }

    void accept() override;

private:
    std::vector<DimensionUnitRow>& rows_;
    QTreeWidget* list_ = nullptr;
    std::vector<QComboBox*> choices_;
};

} // namespace workspace_server
