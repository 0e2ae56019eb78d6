#include "views/pipe/pipe_view.h"

#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/com_error.h"
#include "platform/ui_host.h"
#include "server/workspace_session.h"
#include "views/common/view_command_ids.h"
#include "views/folder/list/folder_list_ctrl.h"

#include <QMenu>

namespace {

namespace ids = view_command_ids;
// The components are not a folder: commands that would file into one refresh instead, and
// nothing deletes or fills the pipe as if it were a folder.
constexpr std::int32_t kNotAFolder = -2;

} // namespace

CVXPipeView::CVXPipeView(std::int32_t pipeOid, CZOVezazuzeDoc& document, IExplorerFrame& frame,
                         QWidget* parent)
    : CVXFolderView(document, frame, parent), pipeOid_(pipeOid) {
    shownFolder_ = kNotAFolder;
}

QString CVXPipeView::DefaultCaption() const {
    return tr("Pipe View: OID - %1").arg(pipeOid_);
}

void CVXPipeView::OnInitialUpdate() {
    CVXFolderView::OnInitialUpdate();
    AddPipeCommands();
    Refresh();
}

void CVXPipeView::AddPipeCommands() {
    auto open = [this] {
        return CommandState{Document().Host().Session().HasOpenWorkspace(), false};
    };
    Commands().Add(
        ids::kLocatePipe,
        [this] {
            RunPipeCommand("CVXPipeView::OnLocatePipe",
                           [this] { return Document().LocatePipeFirstDiagram(pipeOid_); });
        },
        open);
    Commands().Add(
        ids::kHighlightPipe,
        [this] {
            RunPipeCommand("CVXPipeView::OnHighlightPipe",
                           [this] { return Document().HighlightPipe(pipeOid_); });
        },
        open);
    Commands().Add(
        ids::kHighlightComponent,
        [this] {
            std::vector<const FolderRow*> selected = SelectedRows();
            if (selected.empty()) {
                return;
            }
            const std::int32_t component = selected.front()->oid;
            RunPipeCommand("CVXPipeView::OnHighlightComponent", [this, component] {
                return Document().HighlightComponent(pipeOid_, component);
            });
        },
        [this] {
            return CommandState{
                Document().Host().Session().HasOpenWorkspace() && !SelectedRows().empty(), false};
        });
    QMenu* pipe = AddMenu(tr("&Pipe"));
    AddCommandEntry(pipe, ids::kLocatePipe);
    AddCommandEntry(pipe, ids::kHighlightPipe);
    pipe->addSeparator();
    // The component's entry has the same text as the pipe's; the separator and its tip
    // tell them apart.
    AddCommandEntry(pipe, ids::kHighlightComponent)
        ->setStatusTip(tr("Highlights the selected component on the pipe's diagram"));
}

void CVXPipeView::RunPipeCommand(const char* operation, const std::function<HRESULT()>& call) {
    // The document leaves these failures to its caller: the command's scope shows them.
    RunCommandInScope(operation, [&](VXComException&) { platform::ThrowIfFailed(call()); });
}

void CVXPipeView::PopulateListColumns() {
    List().PopulatePipeColumns();
}

void CVXPipeView::OnActivateView() {
    CVXFolderView::OnActivateView();
    SetCaption(DefaultCaption());
}

void CVXPipeView::OnUpdate(std::int32_t hint, const UpdateHint& update) {
    if (OnListUpdate(hint)) {
        return;
    }
    if (hint == update_kinds::kWorkspaceChanged && !update.xml) {
        ClearRows();
    } else if (hint == update_kinds::kWorkspaceClosed) {
        // The pipe belongs to the workspace that went away: its OID means nothing in the
        // next one.
        ClearRows();
        if (QWidget* frame = parentWidget()) {
            frame->close();
        }
    }
}

void CVXPipeView::Refresh() {
    ClearRows();
    if (!Document().Host().Session().HasOpenWorkspace()) {
        return;
    }
    platform::WaitCursor wait;
    std::optional<std::string> reply;
    if (Succeeded(Document().GetPipeFolderContents(pipeOid_, List().ColumnRequest(), reply))) {
        ShowReply(reply);
    }
}
