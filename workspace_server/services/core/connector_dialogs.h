#pragma once

#include "platform/component.h"
#include "platform/hresult.h"
#include "workspace_server/services/core/data_dictionary.h"
#include "workspace_server/services/core/dimension_settings.h"
#include "workspace_server/services/core/project_settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace workspace_server {

// The dialogs behind the connector's workspace commands. Each is a Qt dialog of the
// server's user interface registered under its name; the connector reads what they show
// and writes what they answer, so they touch no store and tests can script them.

// "Project Management": edits the description and the management restriction.
class IVXProjectManagementDialog : public virtual platform::Component {
public:
    virtual HRESULT Edit(ProjectSettings& settings, std::int32_t ownerWindow, bool& ok) = 0;
};

// "Data Dictionary": browses the classes and their attributes; changes nothing.
class IVXDataDictionaryDialog : public virtual platform::Component {
public:
    virtual HRESULT Browse(const DataDictionary& dictionary, std::int32_t ownerWindow) = 0;
};

// "Dimension Set": chooses the default unit set among `unitSets`.
class IVXDimensionSetDialog : public virtual platform::Component {
public:
    virtual HRESULT Choose(const std::vector<std::string>& unitSets, std::string& chosen,
                           std::int32_t ownerWindow, bool& ok) = 0;
};

// "Dimension Units": chooses each row's unit among its options.
class IVXDimensionUnitsDialog : public virtual platform::Component {
public:
    virtual HRESULT Choose(const std::string& unitSet, std::vector<DimensionUnitRow>& rows,
                           std::int32_t ownerWindow, bool& ok) = 0;
};

inline constexpr const char* kProjectManagementDialogComponent =
    "VXWorkspace.ProjectManagementDialog";
inline constexpr const char* kDataDictionaryDialogComponent = "VXWorkspace.DataDictionaryDialog";
inline constexpr const char* kDimensionSetDialogComponent = "VXWorkspace.DimensionSetDialog";
inline constexpr const char* kDimensionUnitsDialogComponent = "VXWorkspace.DimensionUnitsDialog";

} // namespace workspace_server
