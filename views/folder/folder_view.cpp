/*
 * Shows one folder's objects in a list. RefreshFolder asks the document for the folder's contents
 * with the list's column request. ShowReply reads the reply into rows_, and FillList hands the
 * rows to the list control, filtered while the filter bar is on. shownFolder_ and folderShown_
 * record what was last shown, so Refresh and the column, filter-bar, refresh and object-changed
 * updates can read it again. OnInitialUpdate must run first, because it creates the list, filter
 * box, clipboard manager and object commands that most other methods use. The view is also the
 * drag-drop handler of its list.
 */
#include "views/folder/folder_view.h"

#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/ui_host.h"
#include "server/workspace_session.h"
#include "views/common/explorer_frame.h"
#include "views/common/kind_icons.h"
#include "views/common/view_command_ids.h"
#include "views/folder/commands/folder_view_commands.h"
#include "views/folder/commands/object_menu.h"
#include "views/folder/list/folder_contents_reader.h"
#include "views/folder/list/folder_list_ctrl.h"
#include "views/folder/row_filters/filter_box.h"
#include "views/folder/transfer/clipboard_manager.h"
#include "views/folder/transfer/drag_drop_manager.h"
#include "views/folder/transfer/paste_data.h"
#include "views/folder/transfer/paste_operations.h"

#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr int kFilterBarCommand = view_command_ids::kFilterBar;

// The list and the filter box share this font; its 8.5-point size needs the floating-point setter.
QFont ListFont() {
    QFont font("Tahoma");
    font.setPointSizeF(8.5);
    return font;
}

} // namespace

CVXFolderView::CVXFolderView(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent)
    : CExplorerView(document, frame, parent) {}

CVXFolderView::~CVXFolderView() {
    // The list reads its cells from the rows: it lets go of them before they go.
    if (list_) {
        list_->Clear();
    }
}

void CVXFolderView::OnInitialUpdate() {
    list_ = new CVXFolderListCtrl(this);
    list_->setFont(ListFont());
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->SetImageList(kind_icons::All());
    list_->SetFixedColumnScrolling(Frame().FixedColumnScrolling());
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        ShowContextMenu(list_->viewport()->mapToGlobal(point));
    });
    // A double click opens the marked row, if any, through the object commands. Those are created
    // further down in this method.
    connect(list_, &CVXFolderListCtrl::RowDoubleClicked, this, [this] {
        if (const FolderRow* row = MarkedRow()) {
            objectCommands_->OpenObject(*row);
        }
    });
    filterBox_ = new CFilterBox(PipeFlag(), Frame(), this);
    filterBox_->setFont(ListFont());
    // An applied filter refills the list from the rows already held, without asking the server
    // again.
    connect(filterBox_, &CFilterBox::FilterApplied, this, &CVXFolderView::FillList);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(filterBox_);
    layout->addWidget(list_, 1);

    // The clipboard manager calls back this view's CDragDropHandler base, which is inherited as
    // protected, so the view casts itself to it here.
    clipboard_ = std::make_unique<CClipboardManager>(static_cast<CDragDropHandler&>(*this));
    CDragDropManager::Install(*list_, *this);

    objectCommands_ = std::make_unique<CFolderViewCommands>(*this, Commands());
    object_menu::Build(*AddMenu(tr("&Object")));
    // The filter bar command's state pairs whether a workspace is open with the document's
    // filterBarOn.
    Commands().Add(
        kFilterBarCommand, [this] { ToggleFilterBar(); },
        [this] {
            return CommandState{Document().Host().Session().HasOpenWorkspace(),
                                Document().filterBarOn};
        });

    PopulateListColumns();
    filterBox_->ReadFilterNames();
    LayOutFilterBox();
    SetCaption(DefaultCaption());
}

QString CVXFolderView::DefaultCaption() const {
    return tr("Folder View");
}

void CVXFolderView::PopulateListColumns() {
    list_->PopulateColumns();
}

void CVXFolderView::OnActivateView() {
    list_->SetFixedColumnScrolling(Frame().FixedColumnScrolling());
}

bool CVXFolderView::OnListUpdate(std::int32_t hint) {
    switch (hint) {
    case update_kinds::kColumnsChanged:
        OnColumnsChanged();
        return true;
    case update_kinds::kFilterBarChanged:
        OnFilterBarChanged();
        return true;
    // The selected row is remembered first so the refilled list selects it again. The frame's
    // fixed-column scrolling setting is taken again before reading.
    case update_kinds::kRefresh:
        RememberSelectedRow();
        list_->SetFixedColumnScrolling(Frame().FixedColumnScrolling());
        Refresh();
        return true;
    default:
        return false;
    }
}

void CVXFolderView::OnUpdate(std::int32_t hint, const UpdateHint& update) {
    if (OnListUpdate(hint)) {
        return;
    }
    switch (hint) {
    case update_kinds::kShowFolder:
        RefreshFolder(update.oid);
        break;
    case update_kinds::kObjectChanged:
        // Selecting the remembered row again scrolls it into view.
        RememberSelectedRow();
        Refresh();
        break;
    case update_kinds::kWorkspaceChanged:
    case update_kinds::kWorkspaceClosed:
        // Only an update carrying no XML resets the view. With folderShown_ false, a later Refresh
        // reads nothing until a folder is shown again.
        if (!update.xml) {
            shownFolder_ = 0;
            folderShown_ = false;
            ClearRows();
            SetCaption(DefaultCaption());
        }
        break;
    default:
        break;
    }
}

void CVXFolderView::RefreshFolder(std::int32_t folderOid) {
    // The shown folder is recorded and the rows cleared before any check. So a negative OID, or no
    // open workspace, leaves an empty list that Refresh will try to read again.
    shownFolder_ = folderOid;
    folderShown_ = true;
    ClearRows();
    if (folderOid < 0 || !Document().Host().Session().HasOpenWorkspace()) {
        return;
    }
    // A large folder takes a moment to read and show, not only to fetch.
    platform::WaitCursor wait;
    std::optional<std::string> reply;
    if (Failed(Document().GetFolderContents(folderOid, &list_->ColumnRequest(), nullptr, reply))) {
        return; // the failure was shown; the caption keeps naming what the view showed
    }
    ShowReply(reply);
    // OID 0 is captioned with the workspace name; any other OID is captioned with the object's
    // name.
    std::string name = folderOid == 0 ? Document().Host().Session().workspaceName
                                      : Document().GetObjectName(folderOid);
    SetCaption(tr("Folder View: %1").arg(QString::fromStdString(name)));
}

void CVXFolderView::Refresh() {
    if (folderShown_) {
        RefreshFolder(shownFolder_);
    }
}

void CVXFolderView::ShowReply(const std::optional<std::string>& reply) {
    ClearRows();
    if (!reply) {
        return;
    }
    // The rows are moved out of the parsed contents; the list then reads its cells from rows_.
    FolderContents contents = CFolderContentsReader(Document().Host().Session()).Read(*reply);
    rows_ = std::move(contents.rows);
    FillList();
    if (!contents.conversionFailure.empty()) {
        // The rows before the value that could not be read are shown; the user learns why
        // the rest are missing.
        RunCommandInScope("CVXFolderView::ShowReply", [&](VXComException& scope) {
            scope.Raise(VX_HERE, E_FAIL, "%s", contents.conversionFailure.c_str());
        });
    }
}

// The list is cleared before the rows it reads from are destroyed.
void CVXFolderView::ClearRows() {
    list_->Clear();
    rows_.clear();
}

void CVXFolderView::FillList() {
    // The rules are prepared once per fill, not once per row.
    const std::optional<RowFilter> filter =
        filterBox_->ActiveFilter(Document().filterBarOn, HeaderTexts());
    // With no active filter, every row goes to the list.
    if (!filter) {
        list_->FillFromRows(rows_);
        return;
    }
    list_->FillFromRows(rows_, [&filter](const FolderRow& row) {
        // The filter asks for cell text by column index, and RowCellText supplies it from the row.
        return filter->PassesRow([&row](int column) -> const QString& {
            return CVXFolderListCtrl::RowCellText(row, column);
        });
    });
}

QStringList CVXFolderView::HeaderTexts() const {
    QStringList headers;
    for (int column = 0; column < list_->ColumnCount(); ++column) {
        headers << list_->HeaderText(column);
    }
    return headers;
}

// This builds the header list anew on each call, whereas FillList builds it once for all rows.
bool CVXFolderView::RowPassesFilter(const FolderRow& row) const {
    return RowPasses(row, HeaderTexts());
}

bool CVXFolderView::RowPasses(const FolderRow& row, const QStringList& headers) const {
    return filterBox_->RowPasses(Document().filterBarOn, headers, [&row](int column) {
        return CVXFolderListCtrl::RowCellText(row, column);
    });
}

void CVXFolderView::OnFilterBarChanged() {
    filterBox_->ReadFilterNames();
    filterBox_->FilterTable();
    LayOutFilterBox();
    Refresh();
}

// Clearing first leaves no row shown while the columns are deleted and rebuilt. Refresh then
// fetches the folder again, because RefreshFolder sends the list's new column request.
void CVXFolderView::OnColumnsChanged() {
    ClearRows();
    list_->DeleteAllColumns();
    PopulateListColumns();
    filterBox_->ReadFilterNames();
    filterBox_->FilterTable();
    Refresh();
}

void CVXFolderView::ToggleFilterBar() {
    // The flip goes through OnUpdate so it takes the same path as a filter-bar update; only this
    // view is told directly.
    Document().filterBarOn = !Document().filterBarOn;
    OnUpdate(update_kinds::kFilterBarChanged, UpdateHint{});
}

void CVXFolderView::LayOutFilterBox() {
    filterBox_->setVisible(Document().filterBarOn);
}

// Only the first selected row is remembered. With no selection, nothing new is remembered.
void CVXFolderView::RememberSelectedRow() {
    std::vector<const FolderRow*> selected = SelectedRows();
    if (!selected.empty()) {
        list_->RememberOid(selected.front()->oid);
    }
}

// Nothing is shown when there are no menus or no menu is built from them. A chosen action's data
// holds the command ID to dispatch; an action without data dispatches nothing.
void CVXFolderView::ShowContextMenu(const QPoint& globalPosition) {
    if (Menus().isEmpty()) {
        return;
    }
    QMenu* menu = object_menu::FillContextMenu(Frame(), ContextMenuName(), Menus(), Commands());
    if (!menu) {
        return;
    }
    if (QAction* chosen = menu->exec(globalPosition); chosen && chosen->data().isValid()) {
        Commands().Dispatch(chosen->data().toInt());
    }
}

std::vector<const FolderRow*> CVXFolderView::SelectedRows() const {
    return list_->SelectedRows();
}

const FolderRow* CVXFolderView::MarkedRow() const {
    return list_->MarkedRow();
}

void CVXFolderView::RemoveRowItem(const FolderRow& row) {
    list_->RemoveRow(row);
}

bool CVXFolderView::PassDeleteToLabelEdit() {
    return list_->PassDeleteToLabelEdit();
}

void CVXFolderView::CopySelection() {
    clipboard_->Copy();
}

bool CVXFolderView::CanPasteClipboard() {
    std::optional<std::string> text = clipboard_->PasteDataText();
    // As the drop check: nothing goes into a list that shows no folder (a paste there would
    // do nothing).
    if (!text || shownFolder_ < 1) {
        return false;
    }
    std::vector<const FolderRow*> selected = SelectedRows();
    // Exactly one selected row is the target; no selection or several selected rows fall back to
    // the shown folder. Example: with folder 12 shown and rows 40 and 41 selected, MayPaste is
    // asked about 12.
    std::int32_t target = selected.size() == 1 ? selected.front()->oid : shownFolder_;
    return paste_operations::MayPaste(Document(), target, *text);
}

void CVXFolderView::PasteClipboard() {
    clipboard_->Paste();
}

std::string CVXFolderView::WritePasteData() {
    // The selected rows' OIDs are written in the order the list returns them. With none selected,
    // the shown folder itself is written, unless its OID is 0 or below. The shown folder goes
    // along as the objects' folder.
    std::vector<std::int32_t> objects;
    for (const FolderRow* row : SelectedRows()) {
        objects.push_back(row->oid);
    }
    if (objects.empty() && shownFolder_ > 0) {
        objects.push_back(shownFolder_);
    }
    if (objects.empty()) {
        return {};
    }
    return PasteData::ForList(Document().Host().Session().workspaceName, shownFolder_, objects);
}

// The point is unused: the paste always targets the shown folder. Nothing is pasted while OID 0 is
// shown.
void CVXFolderView::Drop(const std::string& pasteData, std::optional<QPoint>, DropEffect effect) {
    if (shownFolder_ == 0) {
        return;
    }
    // A paste the server carried out refreshes every view through the document.
    paste_operations::CarryOutPaste(Document(), shownFolder_, pasteData, effect);
}

// Over a row, MayPaste is asked about the row's object; over empty space, about the shown folder.
// A folder OID below 1 takes no drop.
bool CVXFolderView::MayDrop(const std::string& pasteData, QPoint point) {
    if (shownFolder_ < 1) {
        return false;
    }
    const FolderRow* row = list_->RowAt(point);
    return paste_operations::MayPaste(Document(), row ? row->oid : shownFolder_, pasteData);
}

// When shownFolder_ is -2, the drop is refused as one on the filter view. Any other value is
// passed to AddDroppedFiles as the target folder.
void CVXFolderView::FilesDropped(const std::vector<std::string>& paths, QPoint) {
    if (shownFolder_ == -2) {
        paste_operations::RefuseFileDropOnFilterView();
        return;
    }
    paste_operations::AddDroppedFiles(Document(), shownFolder_, paths);
}
