#pragma once

#include "platform/variant_array.h"
#include "server/workspace.h"

#include <cstdint>
#include <string>

// Folders, folder contents and attribute values. Requests and replies are XML texts;
// the formats are in workspace_server/PROTOCOL.md where the client does not fix them.
// Every operation sets the thread's error object (an error document) on failure.
class IVXFolderServices : public virtual platform::Component {
public:
    // The attributes of one object. `caseIds` holds the user's case order (case ids,
    // any lower bound); with `showAllCases`, or when it is empty, every case is given.
    virtual HRESULT GetObjectAttributes(const WorkspacePtr& workspace, std::int32_t oid,
                                        const std::string& text, bool showAll,
                                        bool showAssociations, bool showSystem, bool showDeprecated,
                                        bool useDefaultClassView, const std::string& unitSet,
                                        const std::string& classView, const std::string& text2,
                                        const std::string& text3,
                                        const platform::VariantArray& caseIds, bool showAllCases,
                                        std::string& reply) = 0;
    virtual HRESULT SetObjectAttributes(const std::string& request,
                                        const WorkspacePtr& workspace) = 0;
    virtual HRESULT GetSubFolders(const WorkspacePtr& workspace, std::int32_t parentOid,
                                  std::int32_t levels, std::string& reply) = 0;
    virtual HRESULT GetFolderContents(const WorkspacePtr& workspace, std::int32_t folderOid,
                                      const std::string& request, const std::string& secondRequest,
                                      std::string& reply) = 0;
    virtual HRESULT NewFolder(const std::string& className, const std::string& displayName,
                              std::int32_t parentOid, const WorkspacePtr& workspace,
                              std::int32_t& newOid) = 0;
    virtual HRESULT PasteObjects(const std::string& request, const WorkspacePtr& workspace) = 0;
    virtual HRESULT ShowAttributeProperties(const WorkspacePtr& workspace, std::int32_t oid,
                                            const std::string& attributeName,
                                            const std::string& caseName,
                                            const std::string& classView, std::int32_t index,
                                            const std::string& unitSet, std::string& reply) = 0;
    virtual HRESULT ShowObjectProperties(const WorkspacePtr& workspace, std::int32_t oid,
                                         std::string& reply) = 0;
    // The units offered for a unit's dimension.
    virtual HRESULT GetUnitOptions(const WorkspacePtr& workspace, const std::string& units,
                                   std::string& reply) = 0;
    // Converts the stored value of an attribute in a case to other units.
    virtual HRESULT SetAttributeToUnits(const WorkspacePtr& workspace, std::int32_t oid,
                                        const std::string& attributeName,
                                        const std::string& caseName, const std::string& units) = 0;
    virtual HRESULT AddObjectsToFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                                       const platform::VariantArray& oids) = 0;
    virtual HRESULT RemoveFromFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                                     const platform::VariantArray& oids) = 0;
    virtual HRESULT GetUnitSets(const WorkspacePtr& workspace, std::string& reply) = 0;
    virtual HRESULT AssertAttribute(const WorkspacePtr& workspace, const std::string& request) = 0;
    virtual HRESULT RemoveAttribute(const WorkspacePtr& workspace, const std::string& request) = 0;
    virtual HRESULT ChangeAttributeClass(const WorkspacePtr& workspace,
                                         const std::string& request) = 0;
    virtual HRESULT GetFilterList(const WorkspacePtr& workspace, std::int32_t flag,
                                  std::string& reply) = 0;
    virtual HRESULT DeleteFolderAndContents(const WorkspacePtr& workspace,
                                            std::int32_t folderOid) = 0;
    virtual HRESULT GetFolderInfoForPbs(const WorkspacePtr& workspace, std::int32_t folderOid,
                                        std::string& reply) = 0;
    virtual HRESULT LocatePipe(const WorkspacePtr& workspace, std::int32_t pipeOid,
                               std::string& reply) = 0;
    // `value` is the pipe's OID; `folderOid` is not used (clients pass 0).
    virtual HRESULT GetPipeFolderContents(const WorkspacePtr& workspace, std::int32_t folderOid,
                                          const std::string& request, std::int32_t value,
                                          std::string& reply) = 0;
    // Makes a plant breakdown container from a template item (an OID of the
    // GetFolderInfoForPbs reply) in the parent folder; an empty label gives the item's
    // "New <Level>". Answers the new container's OID and class.
    virtual HRESULT CreatePbsContainer(const WorkspacePtr& workspace, std::int32_t parentFolderOid,
                                       std::int32_t templateItemOid, const std::string& label,
                                       std::int32_t& newOid, std::string& className) = 0;
    virtual HRESULT CanDeleteFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                                    bool& canDelete) = 0;
    virtual HRESULT GetDocumentFolderContentDeep(const WorkspacePtr& workspace,
                                                 std::int32_t folderOid, std::string& reply) = 0;
    // Whether reference data management is restricted for this user.
    virtual HRESULT GetManagementRestricted(const WorkspacePtr& workspace, bool& restricted) = 0;
    // Whether this user may modify view attributes.
    virtual HRESULT GetModifyViewAttrPriviledge(const WorkspacePtr& workspace,
                                                bool& modifiable) = 0;
};
