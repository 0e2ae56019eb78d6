#pragma once

#include "server/workspace.h"

#include <string>

// The enumerations a workspace keeps open for extension, and their options. Replies are
// XML texts (formats in workspace_server/PROTOCOL.md).
class IVXEnumerationServices : public virtual platform::Component {
public:
    // "OpenEnumerations" with "ModifyEnumerations"; `request` is empty.
    virtual HRESULT GetOpenEnumerations(const WorkspacePtr& workspace, const std::string& request,
                                        std::string& reply) = 0;
    // Adds an extension option; answers the enumeration's new XML.
    virtual HRESULT CreateNewEnumerationOption(const WorkspacePtr& workspace,
                                               const std::string& enumerationName,
                                               const std::string& optionName,
                                               std::string& reply) = 0;
    // Removes an extension option, clearing (`replacement` empty) or rewriting every stored
    // value that holds it; answers the enumeration's new XML.
    virtual HRESULT RemoveReplaceEnumerationOption(const WorkspacePtr& workspace,
                                                   const std::string& enumerationName,
                                                   const std::string& optionName,
                                                   const std::string& replacement,
                                                   std::string& reply) = 0;
    // "EnumerationUsage": one child per stored value holding the option.
    virtual HRESULT EnumerationUsage(const WorkspacePtr& workspace,
                                     const std::string& enumerationName,
                                     const std::string& optionName, std::string& reply) = 0;
};

// The unit-operation and display component lists ("eUOComponentNames",
// "eDisplayComponentNames") and the mapping between them.
class IVXComponentServices : public virtual platform::Component {
public:
    virtual HRESULT GetComponentMappings(const WorkspacePtr& workspace, std::string& reply) = 0;
    // Adds the components the record names and replaces the mapping; removes no component.
    virtual HRESULT SetComponentMappings(const WorkspacePtr& workspace,
                                         const std::string& record) = 0;
};
