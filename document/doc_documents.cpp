// Engineering documents: datasheets and diagrams, their versions, comparison and review.
#include "document/doc_support.h"
#include "document/vx_explorer_doc.h"
#include "foundation/reply_cache.h"
#include "foundation/settings_store.h"
#include "platform/component_registry.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/client_tools.h"
#include "server/component_names.h"
#include "server/document_components.h"
#include "server/workspace_session.h"

#include <pugixml.hpp>
#include <thread>

using document_support::Require;

namespace {

// Each mask is the union of one command group's four version bits from DocumentVersionFromBits:
// 0x08|0x10|0x20|0x40 gives 0x78, and the print and save groups are the same pattern shifted one
// and two hex digits left.
constexpr long kOpenBits = 0x78;
constexpr long kPrintBits = 0x780;
constexpr long kSaveBits = 0x7800;

constexpr const char* kDatasheetEditorKey = "ZOVezazuze\\Settings\\DatasheetEditor";

void ShowMessage(const std::string& text, platform::MessageIcon icon,
                 platform::MessageButtons buttons = platform::MessageButtons::Ok) {
    platform::CurrentUiHost().ShowMessage({text, "", icon, buttons});
}

// Unlike OpenPrintDatasheets, which shows its own message when the tools are missing, this raises
// through the scope, so the whole operation fails with E_FAIL.
std::shared_ptr<IVXClientTools> RequireClientTools(VXComException& scope) {
    std::shared_ptr<IVXClientTools> tools = CreateClientTools();
    if (!tools) {
        scope.Raise(VX_HERE, E_FAIL, "Can't create VXClientTools instance");
    }
    return tools;
}

// 1 (the datasheet client application) unless the user chose the workbench's editor.
std::uint32_t DatasheetEditorType() {
    // If the setting cannot be read, its error info is consumed and the default 1 is used, so a
    // missing key never fails the caller.
    std::uint32_t type = 1;
    if (Failed(ReadSettingNumber(kDatasheetEditorKey, "Type", SettingsScope::User, type))) {
        platform::GetErrorInfo();
        return 1;
    }
    return type;
}

// The page counts and schematic flags of one document's attribute reply: under the first
// child of the document element (its first case).
DocumentStatus ReadDocumentStatus(const std::string& reply) {
    // A reply that does not parse gives a default status instead of an error, so one bad reply
    // does not stop a combined read.
    DocumentStatus status;
    pugi::xml_document document;
    if (!platform::LoadXml(reply, document)) {
        return status;
    }
    // If the document element has no child, firstCase is an empty node, its children are empty,
    // and the status stays default.
    pugi::xml_node firstCase = document.document_element().first_child();
    for (pugi::xml_node attribute : firstCase.children()) {
        std::string_view name = attribute.attribute("Name").value();
        // The count is taken from a Vector child first and from the node's own Count attribute
        // otherwise; for example, Name="CheckedPages" with <Vector Count="4"/> sets checkedPages
        // to 4. Only the leading digits are parsed.
        auto pages = [&] {
            pugi::xml_attribute count = attribute.child("Vector").attribute("Count");
            if (!count) {
                count = attribute.attribute("Count");
            }
            return platform::ParseLeadingLong(count.value());
        };
        auto isSet = [&] { return std::string_view(attribute.attribute("IsSet").value()) == "1"; };
        // Attributes with any other Name are ignored; a name that appears twice keeps the value of
        // its last occurrence.
        if (name == "SubmittedPages") {
            status.submittedPages = pages();
        } else if (name == "CheckedPages") {
            status.checkedPages = pages();
        } else if (name == "IssuedPages") {
            status.issuedPages = pages();
        } else if (name == "SubmittedSchematic") {
            status.submittedSchematic = isSet();
        } else if (name == "CheckedSchematic") {
            status.checkedSchematic = isSet();
        } else if (name == "IssuedSchematic") {
            status.issuedSchematic = isSet();
        }
    }
    return status;
}

std::string DocumentCacheKey(std::int32_t oid) {
    return MakeReplyCacheKey("Document", oid);
}

// Comma-separated with no spaces: {7, 12, 30} gives "7,12,30", and an empty list gives an empty
// string.
std::string JoinOids(const std::vector<std::int32_t>& oids) {
    std::string joined;
    for (std::int32_t oid : oids) {
        if (!joined.empty()) {
            joined += ",";
        }
        joined += std::to_string(oid);
    }
    return joined;
}

// Any value other than the three named actions reads as "Withdrawn".
const char* ActionWord(long action) {
    switch (action) {
    case kSubmitDocuments:
        return "Submitted";
    case kCheckDocuments:
        return "Checked";
    case kIssueDocuments:
        return "Issued";
    default:
        return "Withdrawn";
    }
}

// Whether the processor's answer says it did the work: its ErrorCode is 0. An answer
// without one (another processor) is taken at its call's word.
bool ProcessorSucceeded(const std::string& answer) {
    // An answer that does not parse as XML also counts as success, so only an explicit nonzero
    // ErrorCode marks a refusal; for example, <ErrorCode>5</ErrorCode> gives false and "0" gives
    // true.
    pugi::xml_document document;
    if (!platform::LoadXml(answer, document)) {
        return true;
    }
    pugi::xml_node code = document.document_element().child("ErrorCode");
    return !code || platform::ParseLeadingLong(code.text().get()) == 0;
}

// The state a document reaches by an action.
long StateAfter(long action) {
    // Submit maps to 2 and Check to 3; every other action, Issue and Withdraw included, maps to 1.
    return action == kSubmitDocuments ? 2 : action == kCheckDocuments ? 3 : 1;
}

} // namespace

std::int32_t DocumentVersionFromBits(long commandBits) {
    // Each version owns one bit in each of the open, print and save groups. The lowest matching
    // version wins: 0x100 gives 2, and 0x28 gives 1 because 0x08 is tested first. With no version
    // bit set the result is 0.
    constexpr long kBitsOfVersion[] = {0x08 | 0x80 | 0x800, 0x10 | 0x100 | 0x1000,
                                       0x20 | 0x200 | 0x2000, 0x40 | 0x400 | 0x4000};
    for (std::int32_t version = 1; version <= 4; ++version) {
        if (commandBits & kBitsOfVersion[version - 1]) {
            return version;
        }
    }
    return 0;
}

HRESULT CZOVezazuzeDoc::SelectDatasheet(std::vector<std::int32_t>& datasheets) {
    return RunOperation(
        "CZOVezazuzeDoc::SelectDatasheet", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            // OpenWorkspace raises with the given message when no workspace is open, so the
            // selector is never shown without one.
            WorkspacePtr workspace = OpenWorkspace(scope, "Workspace is not currently open");
            std::shared_ptr<IVXDatasheetSelector> selector;
            platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
                component_names::kDatasheetSelector, selector));
            platform::ThrowIfFailed(selector->SetWorkspace(workspace));
            bool ok = false;
            platform::ThrowIfFailed(selector->Show(host_.MainWindow(), ok));
            if (ok) {
                std::vector<std::int32_t> chosen;
                platform::ThrowIfFailed(selector->GetSelectedDatasheets(chosen));
                // Chosen datasheets are appended, so anything the caller already held in the
                // vector is kept.
                datasheets.insert(datasheets.end(), chosen.begin(), chosen.end());
            }
        });
}

HRESULT CZOVezazuzeDoc::CreateDatasheets(const std::vector<std::int32_t>& objects,
                                         std::vector<std::int32_t>& datasheets) {
    return RunChange(
        "CZOVezazuzeDoc::CreateDatasheets", __LINE__, FailurePolicy::ReportOnceAndRefresh,
        [&](VXComException& scope) {
            WorkspacePtr workspace = OpenWorkspace(scope, "Workspace is not currently open");
            std::shared_ptr<IVXDatasheetCreator> creator;
            platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
                component_names::kDatasheetCreator, creator));
            // The selected objects are passed in before the dialog is shown so the creator can
            // offer datasheets for them.
            platform::ThrowIfFailed(creator->SetObjects(*document_support::MakeOidArray(objects)));
            bool ok = false;
            platform::ThrowIfFailed(creator->Show(workspace, host_.MainWindow(), ok));
            if (ok) {
                // The creator writes the created datasheets only when the user confirmed; on
                // cancel the out vector is left untouched.
                platform::ThrowIfFailed(creator->GetCreatedDatasheets(datasheets));
            }
        });
}

HRESULT CZOVezazuzeDoc::OpenPrintDatasheets(const std::vector<std::int32_t>& datasheets,
                                            long commandBits) {
    return RunOperation(
        "CZOVezazuzeDoc::OpenPrintDatasheets", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            const std::int32_t version = DocumentVersionFromBits(commandBits);
            WorkspacePtr workspace = Workspace(scope);
            // Open bits take precedence: if any open bit is set, the print bits are ignored.
            if (commandBits & kOpenBits) {
                // The current version opens to edit, a stored one only to view.
                const std::int32_t mode =
                    version == 1 ? kOpenDatasheetToEdit : kOpenDatasheetToView;
                for (std::int32_t oid : datasheets) {
                    // A new tools instance is made for each datasheet. A missing instance is
                    // reported as REGDB_E_CLASSNOTREG, so it goes through the same message path as
                    // a failed open.
                    std::shared_ptr<IVXClientTools> tools = CreateClientTools();
                    HRESULT hr = tools ? tools->OpenDatasheet(workspace, oid, version, mode)
                                       : REGDB_E_CLASSNOTREG;
                    if (Failed(hr)) {
                        auto info = platform::GetErrorInfo();
                        // The description comes from the error info when there is any, and
                        // otherwise from the system text for hr.
                        std::string description =
                            info ? VXComException::ExtractDescription(info->Description())
                                 : VXComException::SystemMessage(hr);
                        ShowMessage(platform::Format("Failed to start datasheet editor: %s",
                                                     description.c_str()),
                                    platform::MessageIcon::Error);
                        // The first failure stops the loop, so the later datasheets are not
                        // opened. The lambda still returns normally, so the operation itself does
                        // not report the failure.
                        return;
                    }
                }
            } else if (commandBits & kPrintBits) {
                std::shared_ptr<IVXClientTools> tools = CreateClientTools();
                if (!tools) {
                    ShowMessage("Can't create VXClientTools instance",
                                platform::MessageIcon::Error);
                    return;
                }
                // The || short-circuits, so printing is not attempted when SetWorkspace fails.
                // Both failures end in the same message, with no throw.
                if (Failed(tools->SetWorkspace(workspace)) ||
                    Failed(tools->PrintDatasheets(*document_support::MakeOidArray(datasheets),
                                                  version))) {
                    platform::GetErrorInfo();
                    ShowMessage("Can't print datasheets", platform::MessageIcon::Error);
                }
            }
        });
}

HRESULT CZOVezazuzeDoc::OpenPrintDiagrams(const std::vector<std::int32_t>& diagrams,
                                          long commandBits) {
    return RunOperation(
        "CZOVezazuzeDoc::OpenPrintDiagrams", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            const std::int32_t version = DocumentVersionFromBits(commandBits);
            const bool open = (commandBits & kOpenBits) != 0;
            // With neither open nor print bits set, nothing is done, not even the workspace
            // lookup.
            if (!open && !(commandBits & kPrintBits)) {
                return;
            }
            WorkspacePtr workspace = Workspace(scope);
            std::shared_ptr<IVXClientTools> tools = RequireClientTools(scope);
            for (std::int32_t oid : diagrams) {
                platform::ComponentPtr diagram;
                platform::ThrowIfFailed(
                    open ? tools->OpenDiagram(workspace, oid, version, diagram)
                         : tools->PrintDiagram(workspace, oid, version, diagram));
                // The drawing editor needs a moment before its sheet answers.
                std::this_thread::sleep_for(diagramSettleTime);
                // A component without the sheet interface is skipped, so the remaining diagrams
                // are still handled.
                auto sheet = platform::QueryInterface<IVXDiagramSheet>(diagram);
                if (!sheet) {
                    continue;
                }
                std::int32_t pages = 0;
                std::int32_t width = 0;
                std::int32_t height = 0;
                platform::ThrowIfFailed(sheet->GetPageCount(pages));
                platform::ThrowIfFailed(sheet->GetSheetWidth(width));
                platform::ThrowIfFailed(sheet->GetSheetHeight(height));
                // Zooming happens only when opening a sheet that has pages; the size is sent as
                // two space-separated numbers, for example "840 594".
                if (open && pages > 0) {
                    platform::ThrowIfFailed(sheet->ZoomToFit(platform::Format(
                        "%ld %ld", static_cast<long>(width), static_cast<long>(height))));
                }
            }
        });
}

HRESULT CZOVezazuzeDoc::SaveDatasheets(const std::vector<std::int32_t>& datasheets,
                                       long commandBits) {
    return RunOperation(
        "CZOVezazuzeDoc::SaveDatasheets", __LINE__, FailurePolicy::Always,
        [&](VXComException& scope) {
            // An empty list returns before the folder dialog, so the user is never asked for a
            // folder with nothing to save.
            if (datasheets.empty()) {
                return;
            }
            std::optional<std::string> folder =
                platform::CurrentUiHost().ChooseFolder("Select a folder for saving files", "");
            if (!folder) {
                return;
            }
            std::shared_ptr<IVXClientTools> tools = RequireClientTools(scope);
            platform::ThrowIfFailed(tools->SetWorkspace(Workspace(scope)));
            platform::ThrowIfFailed(
                tools->SaveDatasheets(*document_support::MakeOidArray(datasheets),
                                      DocumentVersionFromBits(commandBits & kSaveBits), *folder));
        });
}

HRESULT CZOVezazuzeDoc::CompareSelectedDocuments(const DocumentVersionRef& first,
                                                 const DocumentVersionRef& second,
                                                 const std::string& kind) {
    // Any nonzero editor type, the default 1 included, sends datasheet comparisons to the Excel
    // editor; only type 0, or a kind other than "Datasheet", reaches CompareDocuments.
    if (DatasheetEditorType() != 0 && kind == "Datasheet") {
        return CompareDocumentsInExcelDsEditor(first.oid, second.oid);
    }
    return CompareDocuments(first, second, kind);
}

HRESULT CZOVezazuzeDoc::CompareDocumentsInExcelDsEditor(std::int32_t first, std::int32_t second) {
    return RunOperation("CZOVezazuzeDoc::CompareDocumentsInExcelDsEditor", __LINE__,
                        FailurePolicy::Always, [&](VXComException& scope) {
                            // Both datasheets are compared at version 1, whatever versions the
                            // caller selected.
                            platform::ThrowIfFailed(
                                RequireClientTools(scope)->CompareDatasheetsInExcel(
                                    Workspace(scope), first, 1, second, 1));
                        });
}

HRESULT CZOVezazuzeDoc::CompareDocuments(const DocumentVersionRef& first,
                                         const DocumentVersionRef& second,
                                         const std::string& kind) {
    return RunOperation(
        "CZOVezazuzeDoc::CompareDocuments", __LINE__, FailurePolicy::Always,
        [&](VXComException& scope) {
            WorkspacePtr workspace = Workspace(scope);
            if (kind == "Datasheet") {
                // This path also fixes both versions at 1. A failure is shown as a message after
                // its error info is consumed, and the operation still returns normally.
                if (Failed(RequireClientTools(scope)->CompareDatasheets(workspace, first.oid, 1,
                                                                        second.oid, 1))) {
                    platform::GetErrorInfo();
                    ShowMessage("Error occurred while comparing datasheets. Please make sure the "
                                "datasheets are comparable.",
                                platform::MessageIcon::Error);
                }
                return;
            }
            // Diagrams: a comparison always involves a current schematic.
            const char* refusal = nullptr;
            // For the same diagram, lower and higher order the two versions; for example, versions
            // 3 and 1 compare 1 against 3. Equal versions and two stored versions are refused
            // below.
            DocumentVersionRef lower = first.version <= second.version ? first : second;
            DocumentVersionRef higher = first.version <= second.version ? second : first;
            if (first.oid == second.oid) {
                if (first.version == second.version) {
                    refusal = "You have chosen to compare same versions of the diagram";
                } else if (first.version > 1 && second.version > 1) {
                    refusal = "A comparison should include a current version as one of the "
                              "selected documents";
                }
            } else if (first.version > 1 || second.version > 1) {
                refusal = "You can only compare the current schematics of the two diagrams";
            } else {
                // Two different diagrams are allowed only at version 1 each, and they keep the
                // selection order rather than being sorted.
                lower = {first.oid, 1};
                higher = {second.oid, 1};
            }
            if (refusal) {
                ShowMessage(refusal, platform::MessageIcon::Information,
                            platform::MessageButtons::OkCancel);
                return;
            }
            platform::ThrowIfFailed(RequireClientTools(scope)->CompareDiagrams(
                workspace, lower.oid, lower.version, higher.oid, higher.version));
        });
}

HRESULT CZOVezazuzeDoc::GetDocumentFolderContents(std::int32_t folderOid,
                                                  std::vector<std::int32_t>& datasheets,
                                                  std::vector<std::int32_t>& diagrams) {
    return RunOperation(
        "CZOVezazuzeDoc::GetDocumentFolderContents", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            // Only the check that a workspace is open is needed here; the returned workspace is
            // not used.
            OpenWorkspace(scope, "Workspace is not currently open");
            pugi::xml_document document;
            std::string reply = Session().GetDocumentFolderContentDeep(folderOid);
            // An unreadable reply raises with the parser's error text instead of returning empty
            // lists.
            if (platform::XmlLoadResult loaded = platform::LoadXml(reply, document); !loaded) {
                scope.Raise(VX_HERE, E_FAIL, "The document folder reply could not be read: %s",
                            loaded.error.c_str());
            }
            for (pugi::xml_node child : document.document_element().children()) {
                // Text and comment nodes between the entries are skipped; each element carries one
                // document's OID.
                if (child.type() != pugi::node_element) {
                    continue;
                }
                auto oid = static_cast<std::int32_t>(
                    platform::ParseLeadingLong(child.attribute("OID").value()));
                // Anything not derived from Datasheet is taken to be a diagram. Results are
                // appended, so the caller's vectors should start empty.
                if (Session().IsDerived(GetClassNameFromOid(oid), "Datasheet")) {
                    datasheets.push_back(oid);
                } else {
                    diagrams.push_back(oid);
                }
            }
        });
}

HRESULT CZOVezazuzeDoc::GetDocumentFolderStatus(std::int32_t folderOid, DocumentStatus& status) {
    std::vector<std::int32_t> datasheets;
    std::vector<std::int32_t> diagrams;
    HRESULT hr = GetDocumentFolderContents(folderOid, datasheets, diagrams);
    if (Failed(hr)) {
        return hr;
    }
    DocumentStatus combined;
    DocumentStatus part;
    // Each read fully overwrites part, and status is written only when the contents and both reads
    // succeed; on any failure the caller's status is left unchanged.
    if (Failed(hr = GetDocumentStatus(datasheets, part))) {
        return hr;
    }
    combined.Combine(part);
    part = {};
    if (Failed(hr = GetDocumentStatus(diagrams, part))) {
        return hr;
    }
    combined.Combine(part);
    status = combined;
    return S_OK;
}

HRESULT CZOVezazuzeDoc::ReadStatus(const char* operation, int line,
                                   const std::vector<std::int32_t>& documents,
                                   DocumentStatus& status) {
    // Shared by both status getters; an empty list yields a default status.
    return RunOperation(operation, line, FailurePolicy::None, [&](VXComException&) {
        DocumentStatus combined;
        for (std::int32_t oid : documents) {
            // Replies are cached per document under DocumentCacheKey, so ProcessDocuments can drop
            // a single document's entry. A failed attribute fetch is thrown as a ComError and ends
            // the whole read.
            std::string reply = Session().CachedReply(DocumentCacheKey(oid), [&] {
                std::string attributes;
                HRESULT hr = GetObjectAttributes(oid, "", false, false, false, false, false, "", "",
                                                 "", "", attributes);
                if (Failed(hr)) {
                    throw platform::ComError(hr, platform::GetErrorInfo());
                }
                return attributes;
            });
            // Statuses are accumulated with Combine, so the result covers every document in the
            // list.
            combined.Combine(ReadDocumentStatus(reply));
        }
        status = combined;
    });
}

HRESULT CZOVezazuzeDoc::GetDocumentStatus(const std::vector<std::int32_t>& documents,
                                          DocumentStatus& status) {
    return ReadStatus("CZOVezazuzeDoc::GetDocumentStatus", __LINE__, documents, status);
}

HRESULT CZOVezazuzeDoc::GetDatasheetStatus(const std::vector<std::int32_t>& datasheets,
                                           DocumentStatus& status) {
    return ReadStatus("CZOVezazuzeDoc::GetDatasheetStatus", __LINE__, datasheets, status);
}

HRESULT CZOVezazuzeDoc::ProcessDatasheets(const std::vector<std::int32_t>& datasheets, long action,
                                          const std::string* revisionLevel,
                                          const std::string* issueReason) {
    return ProcessDocuments("CZOVezazuzeDoc::ProcessDatasheets", __LINE__, datasheets, action,
                            revisionLevel, issueReason, "Datasheet(s)");
}

HRESULT CZOVezazuzeDoc::ProcessDiagrams(const std::vector<std::int32_t>& diagrams, long action,
                                        const std::string* revisionLevel,
                                        const std::string* issueReason) {
    return ProcessDocuments("CZOVezazuzeDoc::ProcessDiagrams", __LINE__, diagrams, action,
                            revisionLevel, issueReason, "Diagram(s)");
}

HRESULT CZOVezazuzeDoc::ProcessDocuments(const char* operation, int line,
                                         const std::vector<std::int32_t>& documents, long action,
                                         const std::string* revisionLevel,
                                         const std::string* issueReason, const char* documentWord) {
    return RunChange(operation, line, FailurePolicy::None, [&](VXComException& scope) {
        WorkspacePtr workspace = Workspace(scope);
        auto factory = platform::QueryInterface<IVXDocumentProcessorFactory>(
            std::dynamic_pointer_cast<platform::Component>(RequireClientTools(scope)));
        if (!factory) {
            scope.Raise(VX_HERE, E_NOINTERFACE, "Can't create VXClientTools instance");
        }
        std::shared_ptr<IVXDocumentProcessor> processor;
        platform::ThrowIfFailed(factory->CreateDocumentProcessor(host_.MainWindow(), processor));

        std::string level = revisionLevel ? *revisionLevel : std::string();
        std::string reason = issueReason ? *issueReason : std::string();
        // The processor's revise prompt is used only for an issue where the caller passed neither
        // value. ProcessFolderDocuments passes both, so its revision is asked only once for the
        // whole folder.
        if (action == kIssueDocuments && !revisionLevel && !issueReason &&
            host_.FrameworkAsksRevise()) {
            bool askRevision = false;
            platform::ThrowIfFailed(processor->Revise(workspace, JoinOids(documents), askRevision));
            // Cancelling the revision dialog returns before any document is processed and without
            // a summary message.
            if (askRevision && !host_.Dialogs().AskRevision(level, reason)) {
                return;
            }
        }

        // The wait cursor lives until the lambda ends, covering the loop and the summary message.
        platform::WaitCursor wait;
        long done = 0;
        for (std::int32_t oid : documents) {
            std::string answer;
            HRESULT hr = S_OK;
            switch (action) {
            case kSubmitDocuments:
                hr = processor->Submit(workspace, oid, answer);
                break;
            case kCheckDocuments:
                hr = processor->Check(workspace, oid, answer);
                break;
            case kIssueDocuments:
                hr = processor->Issue(workspace, oid, level, reason, answer);
                break;
            case kWithdrawDocuments:
                hr = processor->Withdraw(workspace, oid, answer);
                break;
            default:
                // Raise here ends the operation before any document is processed, since the action
                // is checked on the first document.
                scope.Raise(VX_HERE, E_INVALIDARG, "Unknown document action %ld", action);
            }
            // A document the processor refused is not counted, even when its state happens
            // to be the one the action leads to (a document in work "after" an issue);
            // the others go on.
            platform::GetErrorInfo();
            const bool processed = Succeeded(hr) && ProcessorSucceeded(answer);
            // The status read a moment ago for menu enabling is stale now.
            Session().ForgetReply(DocumentCacheKey(oid));
            DocumentStatus status;
            // A document counts only when the call succeeded, the answer carries no error code,
            // and a fresh status read shows the expected state. For example, if one of four
            // submissions is refused, the message reads "Submitted 3 Diagram(s)."
            if (processed && Succeeded(GetDatasheetStatus({oid}, status)) &&
                status.State() == StateAfter(action)) {
                ++done;
            }
        }
        ShowMessage(std::string(ActionWord(action)) +
                        platform::Format(" %ld %s.", done, documentWord),
                    platform::MessageIcon::Information);
    });
}

HRESULT CZOVezazuzeDoc::ProcessFolderDocuments(std::int32_t folderOid, long action) {
    std::vector<std::int32_t> datasheets;
    std::vector<std::int32_t> diagrams;
    HRESULT hr = GetDocumentFolderContents(folderOid, datasheets, diagrams);
    if (Failed(hr)) {
        return hr;
    }
    std::string level;
    std::string reason;
    const bool issue = action == kIssueDocuments;
    // The revision is asked once here so that datasheets and diagrams share the same level and
    // reason; cancelling returns S_OK with nothing processed.
    if (issue && !host_.Dialogs().AskRevision(level, reason)) {
        return S_OK;
    }
    if (!datasheets.empty()) {
        hr = ProcessDatasheets(datasheets, action, issue ? &level : nullptr,
                               issue ? &reason : nullptr);
    }
    // Diagrams are processed even when the datasheets failed; the first failure's HRESULT is the
    // one returned.
    if (!diagrams.empty()) {
        HRESULT diagramResult =
            ProcessDiagrams(diagrams, action, issue ? &level : nullptr, issue ? &reason : nullptr);
        if (Succeeded(hr)) {
            hr = diagramResult;
        }
    }
    return hr;
}
