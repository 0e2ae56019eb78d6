/*
 * Parses the diagram reply once, in the constructor, into drawings_. It fills a four-column list
 * with one checkable row per listed drawing, in reply order. On OK it passes each checked row's
 * server reference to the opener before closing. The code never adds, removes or sorts rows after
 * FillList, so row n of the list and drawings_[n] stay paired.
 */
#include "dialogs/documents/select_drawing_dlg.h"

#include "dialogs/common/dialog_units.h"
#include "platform/variant.h"
#include "platform/xml.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Whether the diagram's `Status` reads as the 32-bit integer 1 by the platform's
// conversion: " 1 ", "01" and "1.0" do; "", "one" and a missing `Status` do not.
bool IsListedStatus(const pugi::xml_node& diagram) {
    // The attribute text goes through the platform's conversion to a 32-bit integer. A failed
    // conversion means "not listed" rather than an error.
    platform::Variant status;
    return Succeeded(platform::ChangeType(
               platform::Variant(std::string(diagram.attribute("Status").value())),
               platform::VarType::Int32, status)) &&
           status.Int() == 1;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CSelectDrawingDlg::CSelectDrawingDlg(const std::string& diagramReply, DrawingOpener openDrawing,
                                     QWidget* parent)
    : QDialog(parent), drawings_(ListedDrawings(diagramReply)),
      openDrawing_(std::move(openDrawing)) {
    setWindowTitle("Select Drawing");

    list_ = new QTreeWidget(this);
    list_->setObjectName("drawings");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // Columns keep the fixed widths FillList sets, instead of the last column stretching to the
    // list's width.
    list_->header()->setStretchLastSection(false);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectDrawingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectDrawingDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);

    FillList();
    // The dialog is resized after filling. For example, 316 by 185 units are 553 by 370 pixels for
    // a 7-pixel average character width and a 16-pixel height.
    resize(DialogUnitsToPixels(*this, 316, 185));
}

std::vector<CSelectDrawingDlg::Drawing>
CSelectDrawingDlg::ListedDrawings(const std::string& diagramReply) {
    pugi::xml_document document;
    // Text that does not load as XML gives an empty list: OK then opens nothing, and no error is
    // raised.
    if (!platform::LoadXml(diagramReply, document)) {
        return {};
    }
    std::vector<Drawing> drawings;
    for (const pugi::xml_node& diagram : document.document_element().children()) {
        // Text, comments and other non-element children are skipped. Missing attributes give empty
        // strings.
        if (diagram.type() == pugi::node_element && IsListedStatus(diagram)) {
            drawings.push_back({diagram.attribute("Name").value(),
                                diagram.attribute("DocumentSetName").value(),
                                diagram.attribute("ServerReference").value(),
                                diagram.attribute("CaseName").value()});
        }
    }
    return drawings;
}

void CSelectDrawingDlg::FillList() {
    list_->setHeaderLabels({"Drawing Name", "DocumentSet", "OID", "Case"});
    list_->setColumnWidth(DrawingName, 150);
    list_->setColumnWidth(DocumentSet, 120);
    list_->setColumnWidth(Oid, 60);
    list_->setColumnWidth(Case, 60);
    for (const Drawing& drawing : drawings_) {
        auto* row =
            new QTreeWidgetItem(list_, {Text(drawing.name), Text(drawing.documentSetName),
                                        Text(drawing.serverReference), Text(drawing.caseName)});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Only the Drawing Name column carries a check box, and every row starts unchecked.
        row->setCheckState(DrawingName, Qt::Unchecked);
    }
}

void CSelectDrawingDlg::accept() {
    for (std::size_t row = 0; row < drawings_.size(); ++row) {
        // Rows are matched to drawings_ by index. A missing item is skipped rather than
        // dereferenced.
        const QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(row));
        if (item && item->checkState(DrawingName) == Qt::Checked) {
            // One opener call per checked row, in list order, all before the dialog closes.
            openDrawing_(drawings_[row].serverReference);
        }
    }
    QDialog::accept();
}
