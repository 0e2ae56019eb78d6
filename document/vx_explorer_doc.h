#pragma once

#include "document/document_host.h"
#include "document/failure_policy.h"
#include "platform/hresult.h"
#include "platform/variant.h"
#include "platform/variant_array.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct VXComException;
namespace pugi {
class xml_document;
}
class CWorkspaceSession;

// Which versions exist among one or more documents: page counts of the datasheets' stored
// versions and whether the diagrams keep a stored schematic.
struct DocumentStatus {
    long submittedPages = 0;
    long checkedPages = 0;
    long issuedPages = 0;
    bool submittedSchematic = false;
    bool checkedSchematic = false;
    bool issuedSchematic = false;

    bool HasSubmitted() const { return submittedPages > 0 || submittedSchematic; }
    bool HasChecked() const { return checkedPages > 0 || checkedSchematic; }
    bool HasIssued() const { return issuedPages > 0 || issuedSchematic; }

    // The state of a document: 3 with a checked version under review, else 2 with a
    // submitted one, else 1 (in work, issued or not).
    long State() const { return HasChecked() ? 3 : HasSubmitted() ? 2 : 1; }

    // Bits of a combined status, the ones the folder tree reads: 8 when at least one
    // document has a submitted version (so "Check" applies), 16 when at least one has a
    // checked version (so "Issue" applies), 32 when at least one was issued.
    static constexpr long kSubmittedBit = 8;
    static constexpr long kCheckedBit = 16;
    static constexpr long kIssuedBit = 32;
    long Bits() const {
        return (HasSubmitted() ? kSubmittedBit : 0) | (HasChecked() ? kCheckedBit : 0) |
               (HasIssued() ? kIssuedBit : 0);
    }
    void Combine(const DocumentStatus& other);
};

// One version of one document, as the views select it.
struct DocumentVersionRef {
    std::int32_t oid = 0;
    std::int32_t version = 1;
};

// The version that document command bits ask for: the first of current, submitted,
// checked and issued whose open, print or save bit is set; 0 when none is.
std::int32_t DocumentVersionFromBits(long commandBits);

// Document actions the views pass to the processing operations.
enum DocumentAction : long {
    kSubmitDocuments = 2,
    kCheckDocuments = 3,
    kIssueDocuments = 4,
    kWithdrawDocuments = 5,
};

// What a package export wrote: the package file and the number of objects the package
// holds (nothing when the package does not say).
struct ExportedPackage {
    std::string file;
    std::optional<std::int32_t> objectCount;
};

// The document of every view window: each workspace operation a view, the main frame or a
// dialog asks for. It keeps no workspace data; it reaches the session and the server
// interfaces through its host at every call, runs every operation in one frame (error
// scope, wait cursor, open check, failure policy) and hands replies back unchanged.
class CZOVezazuzeDoc {
public:
    explicit CZOVezazuzeDoc(IDocumentHost& host) : host_(host) {}

    bool failureReported = false;
    // Whether the views of this document show their filter box and filter their rows;
    // "&Filter Bar" switches it.
    bool filterBarOn = false;

    // Folders.
    HRESULT GetSubFolders(std::int32_t parentOid, std::int32_t levels, std::string& reply);
    HRESULT GetFolderContents(std::int32_t folderOid, const std::string* request,
                              const std::string* secondRequest, std::optional<std::string>& reply);
    std::int32_t NewFolder(const std::string& className, const std::string& displayName,
                           std::int32_t parentOid);
    HRESULT DeleteFoldersOnly(std::int32_t folderOid);
    HRESULT DeleteFolderAndContents(const platform::VariantArray& folders);
    HRESULT AddObjectsToFolder(std::int32_t folderOid, const std::string& oidList);
    // A caller that tells the user of a failure in its own words passes FailurePolicy::None.
    HRESULT RemoveFromFolder(std::int32_t folderOid, std::unique_ptr<platform::VariantArray> oids,
                             FailurePolicy policy = FailurePolicy::ReportOnce);
    HRESULT PasteFolderContents(std::int32_t targetFolderOid, const std::string& items,
                                std::int32_t pasteType);
    std::string GetClassNameFromOid(std::int32_t oid);
    // The class of a folder as the folder requests name it: folder 0, the workspace's root,
    // is a plain "Folder"; any other is asked with GetClassNameFromOid.
    std::string GetFolderClass(std::int32_t folderOid);
    // The object's name; empty when it cannot be read (the failure is not shown).
    std::string GetObjectName(std::int32_t oid);
    void ShowFolder(std::int32_t folderOid);
    void ShowFilter(const std::string& filterName);

    // Objects.
    std::int32_t ObjectCreate();
    std::int32_t ObjectClone(std::int32_t oid);
    std::int32_t ObjectCopy(std::int32_t oid);
    std::int32_t ClaimObject(std::int32_t oid, const std::string* text);
    HRESULT UnClaimObject(std::int32_t oid);
    HRESULT DeleteObjects(const platform::Variant& oids);
    HRESULT GetObjectAttributes(std::int32_t oid, const std::string& text, bool showAll,
                                bool showAssociations, bool showSystem, bool showDeprecated,
                                bool useDefaultClassView, const std::string& unitSet,
                                const std::string& classView, const std::string& text2,
                                const std::string& text3, std::string& reply);
    HRESULT SetObjectAttributes(std::int32_t oid, const std::string& update);
    HRESULT UpdateObject(std::int32_t oid, const std::string& newName);
    HRESULT SelectFilteredObject(const std::string& className, const std::string& secondText,
                                 std::string& selection, std::int32_t value,
                                 std::int32_t secondValue);
    HRESULT ShowObjectProperties(std::int32_t oid);

    // Attributes.
    HRESULT AssertAttribute(const std::string& request);
    HRESULT RemoveAttribute(const std::string& request);
    HRESULT ChangeAttributeClass(const std::string& request);
    // `defaultSet`, when given, receives the workspace's default unit set (empty when the
    // server names none).
    HRESULT GetUnitSets(std::vector<std::string>& unitSets, std::string* defaultSet = nullptr);
    HRESULT EnumerationOptions(const std::string& enumerationName,
                               std::vector<std::string>& options, bool& closed);
    HRESULT GetAttributeHistory(std::int32_t oid, std::string& reply,
                                const std::string& attributeName, const std::string& caseName,
                                const std::string& classView, std::int32_t index,
                                std::int32_t flags, platform::DateValue start,
                                platform::DateValue end);
    HRESULT ShowAttributeProperties(std::int32_t oid, const std::string& attributeName,
                                    const std::string& caseName, const std::string& classView,
                                    std::int32_t index, const std::string& unitSet);
    bool GenSvcsSelectClasses(bool flag, const std::string& currentClass,
                              const std::string& rootClass, std::vector<std::string>& classes);
    // The attribute names of the open workspace's classes; nothing while no workspace is
    // open or when the server cannot say (that failure is shown).
    std::optional<std::vector<std::string>> GetAttributeNames();

    // Cases, packages and the clipboard.
    HRESULT ObjectCaseCopy(const std::vector<std::int32_t>& oids);
    HRESULT ObjectCaseRemove(std::int32_t oid);
    // The case the user picks in the server's case picker; false when cancelled or failed
    // (a failure is shown).
    bool PickCase(std::string& caseName);
    // The governing case of the objects, or back to the workspace's default for them.
    HRESULT SetGoverningCase(const std::string& caseName, const std::vector<std::int32_t>& oids);
    HRESULT ResetGoverningCase(const std::vector<std::int32_t>& oids);
    // A case that applies to these objects only; the new case is added to the user's shown
    // cases.
    HRESULT CreateLocalCase(const std::string& caseName, const std::vector<std::int32_t>& oids);
    // `exported` tells what an export wrote; nothing when the user cancelled or the
    // service answered a message instead of a package.
    HRESULT ExportPackage(const std::vector<std::int32_t>& oids, const platform::Variant& value,
                          std::optional<ExportedPackage>& exported);
    HRESULT ImportPackage(std::int32_t targetFolderOid);
    HRESULT CopyAsPackage(const std::vector<std::int32_t>& oids);
    HRESULT PasteFromPackage(std::int32_t targetFolderOid);
    // Whether paste data (a "PasteData" text) may be pasted or dropped into the folder
    // (0 for the root). See doc_packages.cpp for the rule.
    bool CanPaste(std::int32_t targetFolderOid, const std::string& pasteData);

    // Files.
    std::int32_t AddFile(const std::string& path);
    // `workingCopy` is where the check-out wrote the file (empty when the server says not).
    HRESULT CheckoutFile(std::int32_t oid, std::string& workingCopy);
    HRESULT CheckinFile(std::int32_t oid);
    HRESULT GetFile(std::int32_t oid, const std::string& targetPath);
    HRESULT UndoFileCheckOut(std::int32_t oid);

    // Engineering documents.
    HRESULT SelectDatasheet(std::vector<std::int32_t>& datasheets);
    HRESULT CreateDatasheets(const std::vector<std::int32_t>& objects,
                             std::vector<std::int32_t>& datasheets);
    HRESULT OpenPrintDatasheets(const std::vector<std::int32_t>& datasheets, long commandBits);
    HRESULT OpenPrintDiagrams(const std::vector<std::int32_t>& diagrams, long commandBits);
    HRESULT SaveDatasheets(const std::vector<std::int32_t>& datasheets, long commandBits);
    // What the views call for two selected documents: the datasheet editor setting decides
    // between the two comparisons.
    HRESULT CompareSelectedDocuments(const DocumentVersionRef& first,
                                     const DocumentVersionRef& second, const std::string& kind);
    HRESULT CompareDocuments(const DocumentVersionRef& first, const DocumentVersionRef& second,
                             const std::string& kind);
    HRESULT CompareDocumentsInExcelDsEditor(std::int32_t first, std::int32_t second);
    HRESULT GetDocumentFolderContents(std::int32_t folderOid, std::vector<std::int32_t>& datasheets,
                                      std::vector<std::int32_t>& diagrams);
    HRESULT GetDocumentFolderStatus(std::int32_t folderOid, DocumentStatus& status);
    HRESULT GetDocumentStatus(const std::vector<std::int32_t>& documents, DocumentStatus& status);
    HRESULT GetDatasheetStatus(const std::vector<std::int32_t>& datasheets, DocumentStatus& status);
    HRESULT ProcessDatasheets(const std::vector<std::int32_t>& datasheets, long action,
                              const std::string* revisionLevel, const std::string* issueReason);
    HRESULT ProcessDiagrams(const std::vector<std::int32_t>& diagrams, long action,
                            const std::string* revisionLevel, const std::string* issueReason);
    HRESULT ProcessFolderDocuments(std::int32_t folderOid, long action);

    // How long an opened diagram is given before its sheet is asked for its size.
    std::chrono::milliseconds diagramSettleTime{500};

    // The exchange with other disciplines. Releases go to the hub and say what went;
    // a retrieve takes the plan of the retrieve window (or the automatic one) and answers
    // false when the user cancelled.
    HRESULT ReleaseFolder(std::int32_t folderOid);
    HRESULT ReleaseObjects(const std::vector<std::int32_t>& oids);
    HRESULT PublishDocuments(const std::vector<std::int32_t>& documents);
    bool RetrieveFolder(std::int32_t folderOid, bool automatic);

    // Methods, executables, pipes, filters and plant breakdown.
    HRESULT RunLocalMethod(std::int32_t oid);
    bool SpawnExecution(const std::string& kind, const std::string& serverReference);
    // The folder view's form lets the user choose among the diagrams; the pipe view's
    // opens the first one.
    HRESULT LocatePipe(std::int32_t pipeOid);
    HRESULT LocatePipeFirstDiagram(std::int32_t pipeOid);
    HRESULT HighlightPipe(std::int32_t pipeOid);
    HRESULT HighlightComponent(std::int32_t pipeOid, std::int32_t componentOid);
    HRESULT GetFilterList(std::string& reply, bool flag);
    HRESULT GetFilterFolderContents(const std::string& filterName, const std::string& request,
                                    std::optional<std::string>& reply);
    HRESULT GetPipeFolderContents(std::int32_t pipeOid, const std::string& request,
                                  std::optional<std::string>& reply);
    HRESULT ImportXMpLantFile(std::int32_t targetFolderOid);
    // Plant breakdown containers from the folder's template items: the one at `itemIndex`
    // (from 0, in template order), or every item in order when none is given.
    HRESULT CreatePbsContainer(std::int32_t folderOid, std::optional<int> itemIndex = {});
    // Whether objects, files, datasheets and diagrams may be added to a folder of this class
    // when it is neither a plain "Folder" nor a "DocumentFolder" (the views decide those).
    bool CanAddToFolderOfClass(const std::string& className);
    // Whether the plant breakdown commands apply to a folder of this class.
    bool PlantBreakdownApplies(const std::string& className, std::int32_t folderOid);

    // The one frame of every operation: `body` runs inside the error scope named
    // `operation` ("CZOVezazuzeDoc::Name") under the wait cursor, and the policy is applied
    // to how it ended. Returns the scope's code; the scope's error is the thread's current
    // error afterwards.
    HRESULT RunOperation(const char* operation, int line, FailurePolicy policy,
                         const std::function<void(VXComException&)>& body);
    // The frame of an operation that may change workspace data: afterwards, on every path,
    // the expiring server replies are forgotten, since a folder's deletability, its
    // documents or a document's status may have changed with it.
    HRESULT RunChange(const char* operation, int line, FailurePolicy policy,
                      const std::function<void(VXComException&)>& body);

    IDocumentHost& Host() { return host_; }

private:
    CWorkspaceSession& Session();
    // The workspace object, or E_POINTER; with `requireOpen`, E_FAIL and `closedMessage`
    // unless it reports the open state.
    WorkspacePtr Workspace(VXComException& scope);
    WorkspacePtr OpenWorkspace(VXComException& scope, const char* closedMessage);
    void ApplyPolicy(VXComException& scope, FailurePolicy policy);
    // The diagrams that show a pipe; says "Not found on any diagrams" and leaves the
    // document empty when there are none.
    HRESULT ReadDiagramsOfPipe(std::int32_t pipeOid, pugi::xml_document& diagrams);
    HRESULT ProcessDocuments(const char* operation, int line,
                             const std::vector<std::int32_t>& documents, long action,
                             const std::string* revisionLevel, const std::string* issueReason,
                             const char* documentWord);
    HRESULT ReadStatus(const char* operation, int line, const std::vector<std::int32_t>& documents,
                       DocumentStatus& status);
    std::shared_ptr<platform::VariantArray> UserCaseOrder(bool& showAllCases);

    IDocumentHost& host_;
};
