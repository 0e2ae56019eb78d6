#pragma once

#include "server/workspace.h"

#include <cstdint>
#include <string>

// Dialog components of the server around cases.

// Chooses one case for a set of objects (copy and remove object cases).
class IVXCaseSelector : public virtual platform::Component {
public:
    virtual HRESULT Clear(std::int32_t flags) = 0;
    virtual HRESULT AddObject(std::int32_t oid) = 0;
    virtual HRESULT SetSingleObject(bool single) = 0;
    virtual HRESULT Load(const WorkspacePtr& workspace) = 0;
    virtual HRESULT GetCaseCount(std::int32_t& count) = 0;
    virtual HRESULT SetTitle(const std::string& title) = 0;
    virtual HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) = 0;
    // index from 1
    virtual HRESULT GetSelectedCase(std::int32_t index, std::string& caseName) = 0;
};

// Chooses one of the workspace's cases (delete, global default, governing case).
class IVXCasePicker : public virtual platform::Component {
public:
    virtual HRESULT Initialise(std::int32_t flags) = 0;
    virtual HRESULT ShowSelection(const WorkspacePtr& workspace, std::int32_t ownerWindow,
                                  bool& ok) = 0;
    // index from 0
    virtual HRESULT GetSelectedName(std::int32_t index, std::string& caseName) = 0;
};

class IVXCaseRename : public virtual platform::Component {
public:
    virtual HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) = 0;
    virtual HRESULT GetOldName(std::string& name) = 0;
    virtual HRESULT GetNewName(std::string& name) = 0;
};

// The workspace's cases in the server's order, positions from 1.
class IVXCaseList : public virtual platform::Component {
public:
    virtual HRESULT Load(const WorkspacePtr& workspace) = 0;
    virtual HRESULT GetCount(std::int32_t& count) = 0;
    virtual HRESULT GetCaseName(std::int32_t position, std::string& name) = 0;
    virtual HRESULT GetCaseId(std::int32_t position, std::int32_t& caseId) = 0;
};
