#pragma once

#include "server/client_tools.h"

#include <filesystem>
#include <optional>
#include <string>

namespace workspace_server {

// A diagram that the client tools opened or printed: one sheet whose size comes from its
// drawing. ZoomToFit sets the opened drawing's display size to the extent given, so that
// the viewer shows the whole sheet in a view of that size; the drawing file is written
// again (under a temporary name first). A printed diagram has no view: S_FALSE.
class DiagramSheet : public IVXDiagramSheet {
public:
    // `openedFile`: the drawing file that was opened; none for a printed diagram.
    DiagramSheet(std::string svg, std::optional<std::filesystem::path> openedFile);

    HRESULT GetPageCount(std::int32_t& pages) override;
    HRESULT GetSheetWidth(std::int32_t& millimetres) override;
    HRESULT GetSheetHeight(std::int32_t& millimetres) override;
    HRESULT ZoomToFit(const std::string& extent) override;

private:
    std::string svg_;
    std::optional<std::filesystem::path> openedFile_;
    long width_ = 0;
    long height_ = 0;
};

} // namespace workspace_server
