#pragma once

#include "views/folder/folder_view.h"

#include <string>

// The filter view: a folder view whose list shows the results of a server filter instead of
// a folder's contents. Its shown folder is always -2, which the object commands and the
// drop handling read as "not a folder".
class CVXFilterView : public CVXFolderView {
    Q_OBJECT

public:
    CVXFilterView(CZOVezazuzeDoc& document, IExplorerFrame& frame, QWidget* parent = nullptr);

    ViewKind Kind() const override { return kFilterViewKind; }
    void OnUpdate(std::int32_t hint, const UpdateHint& update) override;
    void OnActivateView() override;

    const std::string& CurrentFilter() const { return currentFilter_; }
    // Shows the results of the named filter; "Refresh" shows the current filter's again.
    void ShowFilterResults(const std::string& text);

protected:
    void Refresh() override;
    QString DefaultCaption() const override;

private:
    QString FilterCaption() const;

    std::string currentFilter_;
};
