/*
 * Carries out the client tools' document commands. Each public method runs its work as a read-only
 * service operation, reads datasheets, diagrams and titles through DocumentSource, and renders
 * them to HTML, CSV, SVG or PDF files, which it then opens. Generated files go into the
 * workspace's documents folder, named after the title. SaveDatasheets instead writes into a folder
 * the caller names, picking free numbered names. Errors are thrown as service errors inside the
 * operation, and RunServiceOperation returns them as HRESULTs. PrintDatasheets and SaveDatasheets
 * use the workspace set earlier through SetWorkspace; every other method takes a workspace per
 * call.
 */
#include "workspace_server/client_tools/client_tools_documents.h"

#include "platform/text.h"
#include "workspace_server/client_tools/datasheet_comparison_report.h"
#include "workspace_server/client_tools/datasheet_csv.h"
#include "workspace_server/client_tools/datasheet_html.h"
#include "workspace_server/client_tools/diagram_comparison_report.h"
#include "workspace_server/client_tools/diagram_sheet.h"
#include "workspace_server/client_tools/document_file.h"
#include "workspace_server/client_tools/document_folder.h"
#include "workspace_server/client_tools/document_printer.h"
#include "workspace_server/client_tools/document_source.h"
#include "workspace_server/client_tools/html_page.h"
#include "workspace_server/client_tools/svg_highlighter.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/documents/file_system_error.h"
#include "workspace_server/storage/storage_error.h"

#include <charconv>
#include <functional>
#include <optional>

namespace workspace_server {
namespace {

// Bounds the numbered names FreeStem tries, so a crowded folder ends in an error instead of an
// endless scan.
constexpr int kMaxNumberedNames = 1000;

// A file of the workspace's documents folder named after a title.
std::filesystem::path DocumentPath(DocumentSource& source, std::string_view title,
                                   std::string_view extension) {
    // The extension is passed with its dot, such as ".html"; "Document" is the fallback stem
    // handed to FileStem.
    return DocumentFolder::For(source.WorkspaceName()) /
           (DocumentFolder::FileStem(title, "Document") + std::string(extension));
}

std::string ComparisonTitle(std::string_view titleA, std::string_view titleB) {
    // Example: titles "P-101" and "P-102" give "Compare P-101 with P-102".
    return "Compare " + std::string(titleA) + " with " + std::string(titleB);
}

// The OID a server reference names: the OID in decimal, nothing around it.
Oid ReferencedOid(const platform::Variant& reference) {
    platform::Variant text;
    // The reference is converted to text first, so the digit checks below work on its text form.
    if (Failed(platform::ChangeType(reference, platform::VarType::Text, text))) {
        ThrowServiceError(E_INVALIDARG, "The server reference is not a text");
    }
    const std::string& digits = text.Text();
    Oid oid = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), oid);
    // Signs are refused here, and from_chars does not skip spaces, so " 42" also fails. A partial
    // parse such as "12a" leaves end short of the text, overflow sets error, and zero is refused.
    // Example: "42" gives 42.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+' || error != std::errc() ||
        end != digits.data() + digits.size() || oid <= 0) {
        ThrowServiceError(E_INVALIDARG, "\"" + digits +
                                            "\" is not a server reference: the diagram's OID "
                                            "in decimal is expected");
    }
    return oid;
}

std::filesystem::path TargetFolder(const std::string& path) {
    std::filesystem::path folder(path);
    // Relative paths are refused, so the result never depends on the server's current directory.
    if (path.empty() || !folder.is_absolute()) {
        ThrowServiceError(E_INVALIDARG, "The target folder \"" + path + "\" is not a full path");
    }
    std::error_code error;
    // The error-code overload does not throw; a path that cannot be examined gets a status for
    // which exists is false, and it is reported as missing.
    std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) {
        ThrowServiceError(STG_E_PATHNOTFOUND, "The target folder \"" + path + "\" does not exist");
    }
    if (!std::filesystem::is_directory(status)) {
        ThrowServiceError(E_INVALIDARG, "The target \"" + path + "\" is not a folder");
    }
    return folder;
}

// The first of "<stem>", "<stem> (2)", ... for which neither extension names a file yet.
std::filesystem::path FreeStem(const std::filesystem::path& folder, const std::string& stem) {
    // Example: if "Pump.html" exists, name 1 is taken, and "Pump (2)" is returned when neither
    // "Pump (2).html" nor "Pump (2).csv" exists.
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        std::string name = number == 1 ? stem : platform::Format("%s (%d)", stem.c_str(), number);
        std::error_code ignored;
        // symlink_status looks at a link itself, so a dangling link still counts as a taken name.
        // Checking both extensions lets a datasheet's HTML and CSV share one stem.
        if (!std::filesystem::exists(
                std::filesystem::symlink_status(folder / (name + ".html"), ignored)) &&
            !std::filesystem::exists(
                std::filesystem::symlink_status(folder / (name + ".csv"), ignored))) {
            return folder / name;
        }
    }
    // Reached only when all kMaxNumberedNames candidates are taken.
    ThrowServiceError(STG_E_FILEALREADYEXISTS, "The folder \"" + folder.string() +
                                                   "\" holds too many files named \"" + stem +
                                                   "\"");
}

std::filesystem::path WithExtension(const std::filesystem::path& stem, const char* extension) {
    // The extension is appended rather than set with replace_extension, because a stem such as
    // "Rev 1.2" would otherwise lose ".2".
    return stem.parent_path() / (stem.filename().string() + extension);
}

enum class ComparisonFile { Page, Spreadsheet };

// Compares two datasheets into a report file of the kind asked for, and opens it.
HRESULT CompareDatasheetsInto(const char* operation, ComparisonFile file,
                              const WorkspacePtr& workspace, std::int32_t oidA,
                              std::int32_t versionA, std::int32_t oidB, std::int32_t versionB) {
    return RunServiceOperation(
        operation, workspace, TransactionKind::Read, [&](ServiceContext& context) {
            DocumentSource source(context);
            // Datasheet A is read before B, and the report keeps that order for its titles.
            DatasheetComparison comparison(source.Datasheet(oidA, versionA),
                                           source.Datasheet(oidB, versionB));
            std::string titleA = source.Title(oidA, versionA);
            std::string titleB = source.Title(oidB, versionB);
            bool page = file == ComparisonFile::Page;
            // The page kind writes HTML and the spreadsheet kind writes CSV, both under the
            // comparison title in the documents folder.
            std::filesystem::path path =
                DocumentPath(source, ComparisonTitle(titleA, titleB), page ? ".html" : ".csv");
            DocumentFile::Write(path,
                                page ? DatasheetComparisonReport::Html(comparison, titleA, titleB)
                                     : DatasheetComparisonReport::Csv(comparison, titleA, titleB));
            DocumentFile::Open(path);
        });
}

} // namespace

HRESULT ClientToolsDocuments::SetWorkspace(const WorkspacePtr& workspace) {
    // Kept for PrintDatasheets and SaveDatasheets; a null workspace makes them fail through
    // RunInGivenWorkspace. Always returns S_OK.
    workspace_ = workspace;
    return S_OK;
}

HRESULT
ClientToolsDocuments::RunInGivenWorkspace(const char* operation,
                                          const std::function<void(ServiceContext&)>& body) {
    // Without a workspace the error is still thrown inside a service operation, so it is reported
    // and returned like any other failure.
    if (!workspace_) {
        return RunServiceOperation(operation, [] {
            ThrowServiceError(E_FAIL, "The client tools were given no workspace (SetWorkspace)");
        });
    }
    return RunServiceOperation(operation, workspace_, TransactionKind::Read, body);
}

std::filesystem::path ClientToolsDocuments::OpenDrawing(DocumentSource& source,
                                                        const std::string& svg,
                                                        std::string_view title) {
    // The file is written before it is opened; the returned path names the written file.
    std::filesystem::path path = DocumentPath(source, title, ".svg");
    DocumentFile::Write(path, svg);
    DocumentFile::Open(path);
    return path;
}

HRESULT ClientToolsDocuments::CompareDatasheets(const WorkspacePtr& workspace, std::int32_t oidA,
                                                std::int32_t versionA, std::int32_t oidB,
                                                std::int32_t versionB) {
    return CompareDatasheetsInto("ClientTools::CompareDatasheets", ComparisonFile::Page, workspace,
                                 oidA, versionA, oidB, versionB);
}

HRESULT ClientToolsDocuments::CompareDatasheetsInExcel(const WorkspacePtr& workspace,
                                                       std::int32_t oidA, std::int32_t versionA,
                                                       std::int32_t oidB, std::int32_t versionB) {
    return CompareDatasheetsInto("ClientTools::CompareDatasheetsInExcel",
                                 ComparisonFile::Spreadsheet, workspace, oidA, versionA, oidB,
                                 versionB);
}

HRESULT ClientToolsDocuments::CompareDiagrams(const WorkspacePtr& workspace, std::int32_t oidA,
                                              std::int32_t versionA, std::int32_t oidB,
                                              std::int32_t versionB) {
    return RunServiceOperation(
        "ClientTools::CompareDiagrams", workspace, TransactionKind::Read,
        [&](ServiceContext& context) {
            DocumentSource source(context);
            DiagramComparison comparison(source.Diagram(oidA, versionA),
                                         source.Diagram(oidB, versionB));
            std::string titleA = source.Title(oidA, versionA);
            std::string titleB = source.Title(oidB, versionB);
            std::filesystem::path path =
                DocumentPath(source, ComparisonTitle(titleA, titleB), ".html");
            DocumentFile::Write(path, DiagramComparisonReport::Html(comparison, titleA, titleB));
            DocumentFile::Open(path);
        });
}

HRESULT ClientToolsDocuments::OpenDatasheet(const WorkspacePtr& workspace, std::int32_t oid,
                                            std::int32_t version, std::int32_t mode) {
    return RunServiceOperation(
        "ClientTools::OpenDatasheet", workspace, TransactionKind::Read,
        [&](ServiceContext& context) {
            // The mode is checked before anything is read or written.
            if (mode != kOpenDatasheetToView && mode != kOpenDatasheetToEdit) {
                ThrowServiceError(E_INVALIDARG,
                                  platform::Format("%d is not a mode of opening a datasheet "
                                                   "(0 view, 1 edit)",
                                                   mode));
            }
            DocumentSource source(context);
            std::vector<DatasheetPage> pages = source.Datasheet(oid, version);
            std::string title = source.Title(oid, version);
            std::filesystem::path page = DocumentPath(source, title, ".html");
            std::filesystem::path sheet = DocumentPath(source, title, ".csv");
            // Both files are written in either mode; only the edit mode also opens the CSV.
            DocumentFile::Write(page, DatasheetHtml::Render(pages));
            DocumentFile::Write(sheet, DatasheetCsv::Render(pages));
            DocumentFile::Open(page);
            if (mode == kOpenDatasheetToEdit) {
                DocumentFile::Open(sheet);
            }
        });
}

HRESULT ClientToolsDocuments::PrintDatasheets(const platform::VariantArray& oids,
                                              std::int32_t version) {
    return RunInGivenWorkspace("ClientTools::PrintDatasheets", [&](ServiceContext& context) {
        // The title comes from the version by default; a single OID replaces it with that
        // datasheet's own title.
        std::string title = DocumentSource::VersionTitle("Datasheets", version);
        std::vector<Oid> list = ReadOidArray(oids);
        // An empty list succeeds without reading or printing anything.
        if (list.empty()) {
            return;
        }
        DocumentSource source(context);
        std::vector<std::vector<DatasheetPage>> datasheets;
        // Every datasheet is read before printing, so a bad OID fails before any PDF is made.
        for (Oid oid : list) {
            datasheets.push_back(source.Datasheet(oid, version));
        }
        if (list.size() == 1) {
            title = source.Title(list.front(), version);
        }
        DocumentPrinter printer(DocumentPath(source, title, ".pdf"), title);
        // If the printer gives back no file, nothing opens and the call still succeeds.
        if (auto pdf = printer.PrintHtml(DatasheetHtml::RenderAll(datasheets))) {
            DocumentFile::Open(*pdf);
        }
    });
}

HRESULT ClientToolsDocuments::SaveDatasheets(const platform::VariantArray& oids,
                                             std::int32_t version,
                                             const std::string& targetFolder) {
    return RunInGivenWorkspace("ClientTools::SaveDatasheets", [&](ServiceContext& context) {
        // Called first with its result unused, so any error it raises for the version comes before
        // the OIDs or the folder are read.
        DocumentContent::VersionFromNumber(version);
        std::vector<Oid> list = ReadOidArray(oids);
        // The folder is checked before any datasheet is read.
        std::filesystem::path folder = TargetFolder(targetFolder);
        DocumentSource source(context);
        // Every datasheet is read before anything is written, so a bad OID leaves the
        // folder as it was.
        std::vector<std::pair<std::string, std::vector<DatasheetPage>>> datasheets;
        for (Oid oid : list) {
            datasheets.emplace_back(source.Title(oid, version), source.Datasheet(oid, version));
        }
        for (const auto& [title, pages] : datasheets) {
            // Each pair is written before the next FreeStem call, so two datasheets with the same
            // title get "Title" and "Title (2)".
            std::filesystem::path stem =
                FreeStem(folder, DocumentFolder::FileStem(title, "Datasheet"));
            DocumentFile::WriteNew(WithExtension(stem, ".html"), DatasheetHtml::Render(pages));
            DocumentFile::WriteNew(WithExtension(stem, ".csv"), DatasheetCsv::Render(pages));
        }
    });
}

HRESULT ClientToolsDocuments::Spawn(const WorkspacePtr& workspace, const std::string& kind,
                                    const platform::Variant& serverReference, bool& started) {
    // started stays false on every failure; it becomes true only after the drawing has been
    // written and opened.
    started = false;
    return RunServiceOperation(
        "ClientTools::Spawn", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            // The kind is compared without regard to case, so "diagram" is accepted too.
            if (!platform::IEquals(kind, "Diagram")) {
                ThrowServiceError(E_INVALIDARG, "\"" + kind +
                                                    "\" is not a kind of document the client "
                                                    "tools can open (\"Diagram\")");
            }
            Oid diagram = ReferencedOid(serverReference);
            DocumentSource source(context);
            // The spawned drawing is always version 1 of the referenced diagram.
            OpenDrawing(source, source.Diagram(diagram, 1), source.Title(diagram, 1));
            started = true;
        });
}

bool ClientToolsDocuments::Highlight(ServiceContext& context, std::int32_t pipeOid,
                                     std::int32_t componentOid) {
    WorkspaceStore& store = context.store;
    ObjectRecord pipe = store.Objects().Get(pipeOid);
    if (!store.Classes().IsDerived(pipe.className, "Pipe")) {
        ThrowServiceError(E_INVALIDARG, platform::Format("\"%s\" (OID %d) is not a pipe",
                                                         pipe.name.c_str(), pipeOid));
    }
    // With componentOid 0 the pipe itself is marked; otherwise the component must be contained in
    // the pipe.
    ObjectRecord marked = pipe;
    if (componentOid != 0) {
        marked = store.Objects().Get(componentOid);
        if (!store.Folders().Contains(pipeOid, componentOid)) {
            ThrowServiceError(E_INVALIDARG, platform::Format("\"%s\" (OID %d) is not a component "
                                                             "of the pipe \"%s\"",
                                                             marked.name.c_str(), componentOid,
                                                             pipe.name.c_str()));
        }
    }
    DocumentSource source(context);
    // Example: OID 57 gives the element id "oid-57", which is looked for in each drawing.
    std::string id = platform::Format("oid-%d", marked.oid);
    for (const AttributeValue& shownOn :
         store.Attributes().GetVector(pipeOid, "ShownOn", store.Cases().Default().id)) {
        if (shownOn.reference == 0 || !store.Objects().Exists(shownOn.reference)) {
            continue;
        }
        SvgDrawing drawing(source.Diagram(shownOn.reference, 1));
        // The first diagram that holds the id is opened, with the marked name after its title; the
        // later diagrams are not searched.
        if (SvgHighlighter::Highlight(drawing, id)) {
            OpenDrawing(source, drawing.Text(),
                        source.Title(shownOn.reference, 1) + " - " + marked.name);
            return true;
        }
    }
    // No diagram showed the object; this is not an error, and the callers turn it into S_FALSE.
    return false;
}

HRESULT ClientToolsDocuments::HighlightPipe(const WorkspacePtr& workspace, std::int32_t pipeOid,
                                            bool& shown) {
    shown = false;
    HRESULT result = RunServiceOperation(
        "ClientTools::HighlightPipe", workspace, TransactionKind::Read,
        [&](ServiceContext& context) { shown = Highlight(context, pipeOid, 0); });
    // && binds tighter than ?:. A success with nothing shown gives S_FALSE, and a failure passes
    // through unchanged.
    return Succeeded(result) && !shown ? S_FALSE : result;
}

HRESULT ClientToolsDocuments::HighlightComponent(const WorkspacePtr& workspace,
                                                 std::int32_t pipeOid, std::int32_t componentOid,
                                                 bool& shown) {
    shown = false;
    HRESULT result = RunServiceOperation(
        "ClientTools::HighlightComponent", workspace, TransactionKind::Read,
        [&](ServiceContext& context) {
            // Zero would mark the pipe itself in Highlight, so a component call refuses it.
            if (componentOid == 0) {
                ThrowServiceError(E_INVALIDARG, "No component of the pipe was given");
            }
            shown = Highlight(context, pipeOid, componentOid);
        });
    return Succeeded(result) && !shown ? S_FALSE : result;
}

HRESULT ClientToolsDocuments::OpenDiagram(const WorkspacePtr& workspace, std::int32_t oid,
                                          std::int32_t version, platform::ComponentPtr& diagram) {
    // Cleared first, so diagram is empty after any failure.
    diagram.reset();
    return RunServiceOperation(
        "ClientTools::OpenDiagram", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            DocumentSource source(context);
            std::string svg = source.Diagram(oid, version);
            std::filesystem::path path = DocumentPath(source, source.Title(oid, version), ".svg");
            // Reading the sheet first: a damaged drawing is reported before anything opens.
            auto sheet = std::make_shared<DiagramSheet>(svg, path);
            DocumentFile::Write(path, svg);
            DocumentFile::Open(path);
            // Assigned last, so diagram is set only when every earlier step succeeded.
            diagram = sheet;
        });
}

HRESULT ClientToolsDocuments::PrintDiagram(const WorkspacePtr& workspace, std::int32_t oid,
                                           std::int32_t version, platform::ComponentPtr& diagram) {
    diagram.reset();
    return RunServiceOperation("ClientTools::PrintDiagram", workspace, TransactionKind::Read,
                               [&](ServiceContext& context) {
                                   DocumentSource source(context);
                                   std::string svg = source.Diagram(oid, version);
                                   std::string title = source.Title(oid, version);
                                   // As in OpenDiagram, the sheet is built before anything is
                                   // printed, here with no file path.
                                   auto sheet = std::make_shared<DiagramSheet>(svg, std::nullopt);
                                   DocumentPrinter printer(DocumentPath(source, title, ".pdf"),
                                                           title);
                                   if (auto pdf = printer.PrintSvg(svg)) {
                                       DocumentFile::Open(*pdf);
                                   }
                                   // Set only after printing; a printer that yields no file still
                                   // returns the sheet.
                                   diagram = sheet;
                               });
}

HRESULT ClientToolsDocuments::PrintReport(const WorkspacePtr& workspace, const std::string& title,
                                          const std::string& text) {
    return RunServiceOperation(
        "ClientTools::PrintReport", workspace, TransactionKind::Read, [&](ServiceContext& context) {
            // The source is used only to place the PDF in the workspace's documents folder.
            DocumentSource source(context);
            // Built as a tree: the report's text is escaped, never markup.
            HtmlPage page(title, "pre { font-family: monospace; }");
            HtmlPage::Add(page.Body(), "pre", text);
            // The PDF is named after the report title.
            DocumentPrinter printer(DocumentPath(source, title, ".pdf"), title);
            if (auto pdf = printer.PrintHtml(page.Text())) {
                DocumentFile::Open(*pdf);
            }
        });
}

} // namespace workspace_server
