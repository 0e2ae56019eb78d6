#pragma once

#include "platform/hresult.h"
#include "views/folder/folder_view.h"

#include <functional>

// The pipe view: the components of one pipe, with the pipe's own column list and filters,
// and the commands that show the pipe or a component on its diagram.
class CVXPipeView : public CVXFolderView {
    Q_OBJECT

public:
    CVXPipeView(std::int32_t pipeOid, CZOVezazuzeDoc& document, IExplorerFrame& frame,
                QWidget* parent = nullptr);

    ViewKind Kind() const override { return kPipeViewKind; }
    std::int32_t Oid() const override { return pipeOid_; }
    void OnInitialUpdate() override;
    void OnUpdate(std::int32_t hint, const UpdateHint& update) override;
    void OnActivateView() override;

protected:
    bool PipeFlag() const override { return true; }
    void PopulateListColumns() override;
    void Refresh() override;
    QString DefaultCaption() const override;
    QString ContextMenuName() const override { return "Pipe"; }

private:
    void AddPipeCommands();
    // Runs a document operation that leaves its failure to the caller, in the command's
    // error scope.
    void RunPipeCommand(const char* operation, const std::function<HRESULT()>& call);

    const std::int32_t pipeOid_;
};
