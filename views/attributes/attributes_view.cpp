/*
 * The view widget for one object's attributes. The constructor builds the unit-set combo, heading,
 * hidden-cases label and the CAttributeTreeList, and wires the context menu and unit-set changes
 * to a refetch. OnInitialUpdate fills the unit sets before the first PopulateView, because
 * PopulateView takes the unit set from the combo's current text. PopulateView asks the document
 * for the attributes using options_, rebuilds the list, heading and caption, and can put back the
 * expansion captured beforehand through ExpansionState. Document updates, owner callbacks from the
 * list and commands from CAttributesViewCommands all end in PopulateView.
 */
#include "views/attributes/attributes_view.h"

#include "document/vx_explorer_doc.h"
#include "platform/error_info.h"
#include "platform/ui_host.h"
#include "server/workspace_session.h"
#include "views/attributes/attribute_tree_list.h"
#include "views/attributes/attributes_view_commands.h"
#include "views/common/explorer_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Which visible rows were expanded, one character per row ("E" or "C"), and the current
// cell: what a repopulate puts back.
struct ExpansionState {
    // The rows string covers every visible row at capture time, including the children of expanded
    // rows.
    std::string rows;
    int currentRow = -1;
    int currentColumn = -1;

    static ExpansionState Of(const CTreeList& list) {
        ExpansionState state;
        for (int row = 0; row < list.RowCount(); ++row) {
            state.rows += list.ItemAt(row)->IsExpanded() ? 'E' : 'C';
        }
        state.currentRow = list.CurrentRow();
        state.currentColumn = list.CurrentColumn();
        return state;
    }

    // Row by row, as long as rows exist: an expansion adds rows below its row, as it did
    // when the state was taken.
    void ApplyTo(CTreeList& list) const {
        // RowCount is read on each pass, so children added by an expansion are visited too. For
        // example, a capture of A expanded gives "ECCC" for rows A, a1, a2, B. After a refill only
        // A and B exist; expanding row 0 brings back a1 and a2, and flags 1 to 3 line up again. If
        // the new reply has different rows, later flags fall on whatever rows now sit at those
        // indexes.
        for (int row = 0; row < list.RowCount() && row < static_cast<int>(rows.size()); ++row) {
            if (rows[row] == 'E' && !list.ItemAt(row)->IsExpanded()) {
                list.Expand(row);
            }
        }
        // The current cell is restored only when its row still exists; the column is passed on
        // unchecked.
        if (currentRow >= 0 && currentRow < list.RowCount()) {
            list.SetCurrentCell(currentRow, currentColumn);
            list.SelectRow(currentRow);
        }
    }
};

} // namespace

CVXAttributesView::CVXAttributesView(std::int32_t oid, CZOVezazuzeDoc& document,
                                     IExplorerFrame& frame, QWidget* parent)
    : CExplorerView(document, frame, parent), oid_(oid) {
    unitSets_ = new QComboBox(this);
    unitSets_->setObjectName("unitSets");
    unitSets_->setToolTip(tr("The unit set the values are shown in"));
    heading_ = new QLabel(this);
    hiddenCases_ = new QLabel(this);
    hiddenCases_->hide();
    // The view passes itself as the list's owner, which lets the list set the hidden-cases text
    // and ask for a repopulate that keeps expansion.
    list_ = new CAttributeTreeList(document, this, this);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont font = list_->font();
    font.setFamily("Tahoma");
    list_->setFont(font);

    auto* bar = new QHBoxLayout;
    auto* unitLabel = new QLabel(tr("&Unit Set:"), this);
    unitLabel->setBuddy(unitSets_);
    bar->addWidget(unitLabel);
    bar->addWidget(unitSets_);
    bar->addSpacing(12);
    bar->addWidget(heading_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(hiddenCases_);
    layout->addWidget(list_, 1);

    // The commands object registers its handlers in this view's command table and is deleted in
    // the destructor.
    commands_ = new CAttributesViewCommands(*this);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        // The requested point is in viewport coordinates and is mapped to global coordinates for
        // the popup.
        ShowContextMenu(list_->viewport()->mapToGlobal(point));
    });
    // Picking another unit set refetches the values and keeps the expansion.
    connect(unitSets_, &QComboBox::activated, this, [this] { PopulateView(true); });
    SetCaption(tr("Attributes View: OID - %1").arg(oid_));
}

CVXAttributesView::~CVXAttributesView() {
    delete commands_;
}

void CVXAttributesView::OnInitialUpdate() {
    FillUnitSets();
    PopulateView(false);
}

void CVXAttributesView::FillUnitSets() {
    std::vector<std::string> names;
    std::string defaultSet;
    if (Failed(Document().GetUnitSets(names, &defaultSet))) {
        // The combo then stays empty, and PopulateView falls back to "SI" because its current
        // index is -1.
        platform::GetErrorInfo(); // shown; the values come in the server's units
        return;
    }
    for (const std::string& name : names) {
        unitSets_->addItem(QString::fromStdString(name));
    }
    const int start = unitSets_->findText(QString::fromStdString(defaultSet));
    // If the default set is not among the names, the first entry is used.
    unitSets_->setCurrentIndex(start >= 0 ? start : 0);
}

void CVXAttributesView::OnUpdate(std::int32_t hint, const UpdateHint& update) {
    switch (hint) {
    // Case changes and refreshes always refetch; an object change refetches only when it concerns
    // this view's object.
    case update_kinds::kCasesChanged:
    case update_kinds::kRefresh:
        PopulateView(true);
        break;
    case update_kinds::kObjectChanged:
        if (update.oid == oid_) {
            PopulateView(true);
        }
        break;
    case update_kinds::kWorkspaceClosed:
        // The OID means nothing in the next workspace.
        if (QWidget* frame = parentWidget()) {
            frame->close();
        }
        break;
    default:
        break;
    }
}

void CVXAttributesView::PopulateView(bool keepExpansion) {
    if (!Document().Host().Session().HasOpenWorkspace()) {
        return;
    }
    // The state must be captured before the list is cleared. Without keepExpansion a default state
    // is used and never applied.
    const ExpansionState state = keepExpansion ? ExpansionState::Of(*list_) : ExpansionState{};
    options_.unitSet =
        unitSets_->currentIndex() >= 0 ? unitSets_->currentText().toStdString() : "SI";
    std::string reply;
    {
        platform::WaitCursor wait;
        if (Failed(Document().GetObjectAttributes(
                oid_, "", options_.showAll, options_.showAssociations, options_.showSystem,
                options_.showDeprecated, options_.useDefaultClassView, options_.unitSet,
                options_.classView, "", "", reply))) {
            platform::GetErrorInfo(); // shown; the rows stay as they are
            return;
        }
    }
    // Painting is off while the list is cleared and refilled, so intermediate states are not
    // drawn. Expansion is restored only after updates are back on.
    list_->setUpdatesEnabled(false);
    list_->DeleteAllItems();
    list_->DeleteAllColumns();
    // The options are set before the fill so that rows expanded later are requested with the same
    // options.
    list_->SetRequestOptions(options_);
    list_->PopulateFromXml(nullptr, reply);
    // The heading is built after the fill because it reads the class view that the reply reported.
    heading_->setText(BuildHeading());
    UpdateTitle();
    list_->setUpdatesEnabled(true);
    if (keepExpansion) {
        state.ApplyTo(*list_);
    }
}

void CVXAttributesView::ShowObject(std::int32_t oid) {
    // Expansion is not kept, since the old rows belonged to another object.
    oid_ = oid;
    PopulateView(false);
}

QString CVXAttributesView::BuildHeading() const {
    // The precedence is an explicit class view, then the default class view from the reply, then
    // the plain text. With showAll false that text is " Attributes".
    if (!options_.classView.empty()) {
        return " Classview - " + QString::fromStdString(options_.classView);
    }
    if (!list_->ClassView().empty()) {
        return " Default Classview - " + QString::fromStdString(list_->ClassView());
    }
    return QString(options_.showAll ? " All " : "") + " Attributes";
}

void CVXAttributesView::UpdateTitle() {
    const std::string name = Document().GetObjectName(oid_);
    // The caption falls back to the OID when the document has no name for the object.
    SetCaption(name.empty() ? tr("Attributes View: OID - %1").arg(oid_)
                            : tr("Attributes View: %1").arg(QString::fromStdString(name)));
}

QString CVXAttributesView::Heading() const {
    return heading_->text();
}

void CVXAttributesView::SetHiddenCasesText(const QString& text) {
    hiddenCases_->setText(text);
    hiddenCases_->setVisible(!text.isEmpty());
}

QString CVXAttributesView::HiddenCasesText() const {
    return hiddenCases_->text();
}

void CVXAttributesView::ShowContextMenu(const QPoint& globalPosition) {
    QMenu* menu = Frame().ContextMenu("Attributes");
    if (!menu) {
        return;
    }
    // Only enabled entries of each view menu are copied, each group followed by a separator.
    for (const QMenu* source : Menus()) {
        FillEnabledEntries(*menu, *source, Commands());
        menu->addSeparator();
    }
    Frame().PreparePopupMenu(menu);
    // Each action's data holds its command id; actions without data are ignored.
    if (QAction* chosen = menu->exec(globalPosition); chosen && chosen->data().isValid()) {
        Commands().Dispatch(chosen->data().toInt());
    }
}
