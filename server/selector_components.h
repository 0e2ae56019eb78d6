#pragma once

#include "server/workspace.h"

#include <cstdint>
#include <string>

// Dialog components of the server that let the user choose classes, objects or class
// views. Each is created for one use through the component registry.

class IVXClassSelector : public virtual platform::Component {
public:
    virtual HRESULT SetRootClass(const std::string& className) = 0;
    virtual HRESULT SetCurrentClass(const std::string& className) = 0;
    // True: offer only the root class and its descendants that can be created.
    virtual HRESULT SetFlag(bool flag) = 0;
    virtual HRESULT Load(const WorkspacePtr& workspace) = 0;
    virtual HRESULT GetOfferedCount(std::int32_t& count) = 0;
    virtual HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) = 0;
    virtual HRESULT GetSelectedCount(std::int32_t& count) = 0;
    // index from 1
    virtual HRESULT GetSelectedClassName(std::int32_t index, std::string& className) = 0;
};

class IVXObjectSelector : public virtual platform::Component {
public:
    virtual HRESULT SetClass(const std::string& className) = 0;
    virtual HRESULT SetSecondText(const std::string& text) = 0;
    virtual HRESULT SetInteger(std::int32_t value) = 0;
    virtual HRESULT SetSecondInteger(std::int32_t value) = 0;
    virtual HRESULT SetThirdText(const std::string& text) = 0;
    virtual HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, bool& ok) = 0;
    // An OID list text: "<Select><Option Value="..." /></Select>".
    virtual HRESULT GetSelection(std::string& selection) = 0;
};

class IVXSelectionServices : public virtual platform::Component {
public:
    virtual HRESULT SetMultipleSelection(bool multiple) = 0;
    virtual HRESULT SetWorkspace(const WorkspacePtr& workspace) = 0;
    virtual HRESULT Show(std::int32_t ownerWindow, bool& ok) = 0;
    virtual HRESULT GetSelectedCount(std::int32_t& count) = 0;
    // index from 0
    virtual HRESULT GetSelectedOid(std::int32_t index, std::string& oidText) = 0;
    virtual HRESULT GetSelectedName(std::int32_t index, std::string& name) = 0;
};

// The class view picker hosted by the client's "Select Class View" dialog.
class IVXClassViewSelector : public virtual platform::Component {
public:
    virtual HRESULT Initialise(const WorkspacePtr& workspace, const std::string& settingsPath) = 0;
    virtual HRESULT GetCount(std::int32_t& count) = 0;
    // index from 0
    virtual HRESULT GetName(std::int32_t index, std::string& name) = 0;
    // index from 0; -1 selects none
    virtual HRESULT Select(std::int32_t index) = 0;
    // Empty when none is selected.
    virtual HRESULT GetSelectedClassView(std::string& name) = 0;
};
