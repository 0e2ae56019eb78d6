#pragma once

#include "workspace_server/services/core/connector_dialogs.h"

namespace workspace_server {

// The components behind the connector's workspace dialogs: each shows its Qt dialog
// modally over the owner window.

class EmbeddedProjectManagementDialog : public IVXProjectManagementDialog {
public:
    HRESULT Edit(ProjectSettings& settings, std::int32_t ownerWindow, bool& ok) override;
};

class EmbeddedDataDictionaryDialog : public IVXDataDictionaryDialog {
public:
    HRESULT Browse(const DataDictionary& dictionary, std::int32_t ownerWindow) override;
};

class EmbeddedDimensionSetDialog : public IVXDimensionSetDialog {
public:
    HRESULT Choose(const std::vector<std::string>& unitSets, std::string& chosen,
                   std::int32_t ownerWindow, bool& ok) override;
};

class EmbeddedDimensionUnitsDialog : public IVXDimensionUnitsDialog {
public:
    HRESULT Choose(const std::string& unitSet, std::vector<DimensionUnitRow>& rows,
                   std::int32_t ownerWindow, bool& ok) override;
};

} // namespace workspace_server
