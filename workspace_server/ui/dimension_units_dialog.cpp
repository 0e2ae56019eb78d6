/*
 * Shows one row per dimension with a combo box of its unit options and writes the choices back
 * into the caller's rows only on accept. choices_ holds the boxes in the same order as rows_, and
 * accept matches them by index. The rows must therefore keep their size while the dialog is open.
 */
#include "workspace_server/ui/dimension_units_dialog.h"

#include "workspace_server/ui/ui_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace workspace_server {

DimensionUnitsDialog::DimensionUnitsDialog(const std::string& unitSet,
                                           std::vector<DimensionUnitRow>& rows, QWidget* parent)
    : QDialog(parent), rows_(rows) {
    setWindowTitle(tr("Dimension Units"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("Units of the unit set \"%1\":").arg(ToQString(unitSet)), this));
    list_ = new QTreeWidget(this);
    list_->setObjectName("dimensions");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({tr("Dimension"), tr("Unit")});
    layout->addWidget(list_);
    for (const DimensionUnitRow& row : rows_) {
        auto* item = new QTreeWidgetItem(list_, QStringList{ToQString(row.dimension)});
        auto* choice = new QComboBox(list_);
        // The "unit:" prefix plus the dimension gives each box a name it can be found by.
        choice->setObjectName(ToQString("unit:" + row.dimension));
        for (const DimensionUnitRow::Option& option : row.options) {
            // The box shows display names and keeps the unit names as item data.
            choice->addItem(ToQString(option.displayName), ToQString(option.name));
        }
        // If row.chosen is not among the options, findData gives -1 and the box starts with
        // nothing chosen.
        choice->setCurrentIndex(choice->findData(ToQString(row.chosen)));
        // The combo box becomes the cell widget of the Unit column.
        list_->setItemWidget(item, 1, choice);
        choices_.push_back(choice);
    }
    list_->resizeColumnToContents(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(360, 340);
}

void DimensionUnitsDialog::accept() {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        QVariant unit = choices_[row]->currentData();
        if (unit.isValid()) { // a row without a unit in the set keeps none until one is chosen
            rows_[row].chosen = ToUtf8String(unit.toString());
        }
    }
    QDialog::accept();
}

} // namespace workspace_server
