/*
 * Declares the embedded server's implementation of the folder service interface: attribute
 * operations, plus folder and contents operations. Every method takes the workspace as an
 * argument, and the class has no fields, so nothing is kept between calls. The folder and contents
 * operations set their XML reply only on success, and they set numeric, text and boolean outputs
 * to 0, empty or false when the call fails.
 */
#pragma once

#include "server/folder_services.h"

namespace workspace_server {

// The folder services of the embedded server. The folder and contents operations are
// defined in embedded_folder_services.cpp, the attribute operations in
// embedded_attribute_services.cpp; each runs in RunServiceOperation.
class EmbeddedFolderServices : public IVXFolderServices {
public:
    // Attribute operations (embedded_attribute_services.cpp).
    HRESULT GetObjectAttributes(const WorkspacePtr& workspace, std::int32_t oid,
                                const std::string& text, bool showAll, bool showAssociations,
                                bool showSystem, bool showDeprecated, bool useDefaultClassView,
                                const std::string& unitSet, const std::string& classView,
                                const std::string& text2, const std::string& text3,
                                const platform::VariantArray& caseIds, bool showAllCases,
                                std::string& reply) override;
    HRESULT SetObjectAttributes(const std::string& request, const WorkspacePtr& workspace) override;
    HRESULT ShowAttributeProperties(const WorkspacePtr& workspace, std::int32_t oid,
                                    const std::string& attributeName, const std::string& caseName,
                                    const std::string& classView, std::int32_t index,
                                    const std::string& unitSet, std::string& reply) override;
    HRESULT GetUnitOptions(const WorkspacePtr& workspace, const std::string& units,
                           std::string& reply) override;
    HRESULT SetAttributeToUnits(const WorkspacePtr& workspace, std::int32_t oid,
                                const std::string& attributeName, const std::string& caseName,
                                const std::string& units) override;
    HRESULT GetUnitSets(const WorkspacePtr& workspace, std::string& reply) override;
    HRESULT AssertAttribute(const WorkspacePtr& workspace, const std::string& request) override;
    HRESULT RemoveAttribute(const WorkspacePtr& workspace, const std::string& request) override;
    HRESULT ChangeAttributeClass(const WorkspacePtr& workspace,
                                 const std::string& request) override;
    HRESULT GetModifyViewAttrPriviledge(const WorkspacePtr& workspace, bool& modifiable) override;

    // Folder and contents operations (embedded_folder_services.cpp).
    HRESULT GetSubFolders(const WorkspacePtr& workspace, std::int32_t parentOid,
                          std::int32_t levels, std::string& reply) override;
    // request is the column XML that ReadColumnRequest reads, allowing at most 256 columns, and
    // secondRequest, when it is not blank, is run as a saved filter.
    HRESULT GetFolderContents(const WorkspacePtr& workspace, std::int32_t folderOid,
                              const std::string& request, const std::string& secondRequest,
                              std::string& reply) override;
    // className must name a class derived from FolderBase, and displayName must pass the folder
    // name rules; newOid is 0 when the call fails.
    HRESULT NewFolder(const std::string& className, const std::string& displayName,
                      std::int32_t parentOid, const WorkspacePtr& workspace,
                      std::int32_t& newOid) override;
    HRESULT PasteObjects(const std::string& request, const WorkspacePtr& workspace) override;
    HRESULT ShowObjectProperties(const WorkspacePtr& workspace, std::int32_t oid,
                                 std::string& reply) override;
    // oids is a variant array of object OIDs, and it is read in full before the membership of the
    // folder changes.
    HRESULT AddObjectsToFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                               const platform::VariantArray& oids) override;
    // oids is read in full before any member is removed, and the removal is made on behalf of the
    // calling user.
    HRESULT RemoveFromFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                             const platform::VariantArray& oids) override;
    // Besides the saved filters, the reply carries CanChangeUnits, which the client reads for its
    // unit commands.
    HRESULT GetFilterList(const WorkspacePtr& workspace, std::int32_t flag,
                          std::string& reply) override;
    // Runs in a write transaction, and folderOid must resolve as a folder.
    HRESULT DeleteFolderAndContents(const WorkspacePtr& workspace, std::int32_t folderOid) override;
    HRESULT GetFolderInfoForPbs(const WorkspacePtr& workspace, std::int32_t folderOid,
                                std::string& reply) override;
    // pipeOid must name a pipe, and the reply is built by PipeLocator.
    HRESULT LocatePipe(const WorkspacePtr& workspace, std::int32_t pipeOid,
                       std::string& reply) override;
    // value is the pipe whose members are listed, in the same reply format that GetFolderContents
    // uses.
    HRESULT GetPipeFolderContents(const WorkspacePtr& workspace, std::int32_t folderOid,
                                  const std::string& request, std::int32_t value,
                                  std::string& reply) override;
    // newOid and className are 0 and empty when the call fails.
    HRESULT CreatePbsContainer(const WorkspacePtr& workspace, std::int32_t parentFolderOid,
                               std::int32_t templateItemOid, const std::string& label,
                               std::int32_t& newOid, std::string& className) override;
    // canDelete is false whenever the call fails, and the check runs in a read transaction.
    HRESULT CanDeleteFolder(const WorkspacePtr& workspace, std::int32_t folderOid,
                            bool& canDelete) override;
    HRESULT GetDocumentFolderContentDeep(const WorkspacePtr& workspace, std::int32_t folderOid,
                                         std::string& reply) override;
    // Answers from the project settings, and restricted is false when the call fails.
    HRESULT GetManagementRestricted(const WorkspacePtr& workspace, bool& restricted) override;
};

} // namespace workspace_server
