#pragma once

#include "platform/hresult.h"
#include "server/product_locator.h"
#include "shell/tool.h"

#include <memory>
#include <vector>

// The main frame's two tool lists: the Tools menu, and the stored entries marked as not
// enabled, which are kept so that saving does not lose them.
struct ToolLists {
    std::vector<CTool> tools;
    std::vector<CTool> retired;
};

// Loads and saves the tools under the key "Tools" of the product's settings.
class ToolStore {
public:
    static constexpr const char* kToolsKey = "Tools";
    static constexpr const char* kInstallDateValue = "Current Version Install DateTime";

    explicit ToolStore(std::shared_ptr<IVXProductSettings> settings);

    // Seeds the product's defaults first when the stored install date is not the
    // product's. A store that cannot be read gives empty lists.
    ToolLists Load();
    // Rewrites the entries whole, in one change: the tools enabled, then the retired
    // tools that no tool has replaced (same menu text, any case), then the install date.
    HRESULT Save(const ToolLists& lists);

private:
    void SeedWhenInstallChanged();
    CTool ReadTool(const std::string& entry, bool& enabled);
    HRESULT WriteTool(int index, const CTool& tool, bool enabled);
    HRESULT DeleteNumberedEntries();

    std::shared_ptr<IVXProductSettings> settings_;
};
