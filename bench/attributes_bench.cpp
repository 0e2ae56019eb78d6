// Measures the attributes view on one object with 500 attributes in 5 cases (20 of them
// vectors of 50 Real elements): the server's GetObjectAttributes, the strict XML parse of
// its reply, the fill of a real attribute list through the document, and painting the
// list page by page from top to bottom, first with its cell texts not yet prepared, then
// again with them prepared. The fill is set against the bare work of the same values in
// the same run: a plain SELECT, a reply of the same shape and a pugixml parse of it.
//   attributes_bench
// The workspace is made in a scratch folder, with a class of its own; settings go to a
// scratch file, never the user's. Runs offscreen unless QT_QPA_PLATFORM is set.

#include "bench/bare_attribute_work.h"
#include "bench/bench_support.h"
#include "controls/tree_list.h"
#include "document/document_host.h"
#include "document/vx_explorer_doc.h"
#include "platform/com_error.h"
#include "platform/error_info.h"
#include "platform/variant_array.h"
#include "platform/xml.h"
#include "server/session_window.h"
#include "server/workspace_session.h"
#include "tests/support/temp_dir.h"
#include "views/attributes/attribute_list_owner.h"
#include "views/attributes/attribute_tree_list.h"
#include "workspace_server/model/workspace_catalog.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/embedded_server.h"
#include "workspace_server/storage/transaction.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using bench::Clock;
using bench::Milliseconds;

namespace {

using workspace_server::AttributeSpec;
using workspace_server::AttributeValue;
using workspace_server::CaseId;
using workspace_server::DataType;
using workspace_server::Oid;
using workspace_server::WorkspaceStore;

constexpr const char* kWorkspaceName = "Attributes Bench";
constexpr const char* kClassName = "WideEquipment";
constexpr const char* kObjectName = "WIDE-001";
constexpr int kVectors = 20;
constexpr int kElements = 50;
// With the inherited name and description the object shows 500 attributes.
constexpr int kOwnAttributes = 498;
constexpr std::array<const char*, 5> kCases = {"Design", "Operating", "Upset", "Startup",
                                               "Shutdown"};
constexpr int kWarmUps = 2;
constexpr int kRuns = 7;

// Dimensions with the unit each value is stored in: not always the SI one, so that the
// reply converts some of them.
struct StoredUnit {
    const char* dimension;
    const char* unit;
};
constexpr std::array<StoredUnit, 6> kUnits = {{{"Pressure", "barg"},
                                               {"Temperature", "degC"},
                                               {"Flow", "USgpm"},
                                               {"Length", "mm"},
                                               {"Mass", "lb"},
                                               {"Power", "kW"}}};
constexpr std::array<const char*, 5> kMaterials = {"CS", "SS304", "SS316", "Duplex", "Inconel"};

std::string AttributeName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Attribute%03d", index);
    return name;
}

// The first attributes are the vectors, then Real, Integer, String, Boolean, Date and
// Enum in turn.
AttributeSpec SpecOf(int index) {
    AttributeSpec spec;
    spec.name = AttributeName(index);
    spec.displayName = "Attribute " + std::to_string(index);
    const StoredUnit& unit = kUnits[static_cast<std::size_t>(index) % kUnits.size()];
    if (index < kVectors) {
        spec.type = DataType::Real;
        spec.dimension = unit.dimension;
        spec.isVector = true;
        return spec;
    }
    constexpr std::array<DataType, 6> kTypes = {DataType::Real,   DataType::Integer,
                                                DataType::String, DataType::Boolean,
                                                DataType::Date,   DataType::Enum};
    spec.type = kTypes[static_cast<std::size_t>(index) % kTypes.size()];
    if (spec.type == DataType::Real) {
        spec.dimension = unit.dimension;
    } else if (spec.type == DataType::Enum) {
        spec.enumeration = "Material";
    }
    return spec;
}

AttributeValue ValueOf(const AttributeSpec& spec, int index, int caseIndex) {
    const double number = 10.0 + index * 1.5 + caseIndex * 0.25;
    switch (spec.type) {
    case DataType::Real:
        return AttributeValue::Real(number,
                                    kUnits[static_cast<std::size_t>(index) % kUnits.size()].unit);
    case DataType::Integer:
        return AttributeValue::Integer(index * 10 + caseIndex);
    case DataType::Boolean:
        return AttributeValue::Boolean((index + caseIndex) % 2 == 0);
    case DataType::Date:
        return AttributeValue::Date(2020 + caseIndex, 1 + index % 12, 1 + index % 28);
    case DataType::Enum:
        return AttributeValue::Text(
            kMaterials[static_cast<std::size_t>(index + caseIndex) % kMaterials.size()]);
    default:
        return AttributeValue::Text("Value " + std::to_string(index) + " in case " +
                                    std::to_string(caseIndex));
    }
}

std::vector<AttributeValue> VectorOf(int index, int caseIndex) {
    std::vector<AttributeValue> elements;
    for (int element = 0; element < kElements; ++element) {
        elements.push_back(
            AttributeValue::Real(index + element * 0.5 + caseIndex,
                                 kUnits[static_cast<std::size_t>(index) % kUnits.size()].unit));
    }
    return elements;
}

// The class the object is of, defined through the store as the standard model defines its
// own: the demo has no class this wide.
void DefineWideClass(WorkspaceStore& store) {
    store.Classes().DefineClass(kClassName, "Wide Equipment", "FolderItem");
    for (int index = 0; index < kOwnAttributes; ++index) {
        store.Classes().DefineAttribute(kClassName, SpecOf(index));
    }
}

void SetValues(WorkspaceStore& store, Oid oid, const workspace_server::ChangeAuthor& author) {
    auto& attributes = store.Attributes();
    for (int caseIndex = 0; caseIndex < static_cast<int>(kCases.size()); ++caseIndex) {
        const CaseId caseId = store.Cases().Get(kCases[static_cast<std::size_t>(caseIndex)]).id;
        attributes.Set({oid, "Description", caseId},
                       AttributeValue::Text("Described in case " + std::to_string(caseIndex)),
                       author);
        for (int index = 0; index < kOwnAttributes; ++index) {
            const AttributeSpec spec = SpecOf(index);
            if (spec.isVector) {
                attributes.SetVector(oid, spec.name, caseId, VectorOf(index, caseIndex), author);
            } else {
                attributes.Set({oid, spec.name, caseId}, ValueOf(spec, index, caseIndex), author);
            }
        }
    }
}

// Writes the workspace into the catalog's folder, in one transaction.
void MakeWorkspace(const workspace_server::WorkspaceCatalog& catalog) {
    const workspace_server::ChangeAuthor author{workspace_server::CurrentLoginName(), "Explorer",
                                                workspace_server::CurrentComputerName()};
    std::filesystem::create_directories(catalog.Folder());
    auto store = WorkspaceStore::Create(catalog.PathOf(kWorkspaceName), kWorkspaceName, author);
    workspace_server::Transaction transaction(store->GetDatabase());
    DefineWideClass(*store);
    for (std::size_t caseIndex = 1; caseIndex < kCases.size(); ++caseIndex) {
        store->Cases().CreateGlobal(kCases[caseIndex]);
    }
    const Oid oid = store->Objects().Create({kClassName, kObjectName}, author);
    store->Folders().Add(store->RootFolder(), oid);
    SetValues(*store, oid, author);
    transaction.Commit();
}

// The main frame as the session and the document need it: nothing to show or ask.
class BenchFrame : public ISessionWindow, public IDocumentHost, public IDocumentDialogs {
public:
    BenchFrame() : session(*this), document(*this) {}

    // ISessionWindow
    std::int32_t OwnerWindow() override { return 0; }
    void UpdateTrees(std::int32_t, const pugi::xml_document*) override {}
    void UpdateAllViews(std::int32_t, const std::string&) override {}
    void RefreshAllViews() override {}
    void DeliverServerEvent(const pugi::xml_document&) override {}
    void SetStatusText(const std::string&) override {}
    void RemoveMenu(const std::string&) override {}
    void ShowFrameworkMenu() override {}
    void PostCommand(std::int32_t, std::int32_t) override {}
    HRESULT ReadSubFolders(std::int32_t parentOid, std::int32_t levels,
                           std::string& reply) override {
        return document.GetSubFolders(parentOid, levels, reply);
    }

    // IDocumentHost
    CWorkspaceSession& Session() override { return session; }
    IDocumentDialogs& Dialogs() override { return *this; }
    std::int32_t MainWindow() override { return 0; }
    void NotifyObjectChanged(std::int32_t) override {}
    void NotifyNewObject(std::int32_t, const std::string&) override {}
    void ShowFolder(std::int32_t) override {}
    void ShowFilter(const std::string&) override {}
    bool FrameworkAsksRevise() override { return false; }
    // The bench runs no framework command.
    std::shared_ptr<IVXEngineeringFramework> Framework() override {
        throw platform::ComError(E_NOTIMPL);
    }

    // IDocumentDialogs
    bool AskRevision(std::string&, std::string&) override { return false; }
    void SelectDrawings(const std::string&,
                        const std::function<void(const std::string&)>&) override {}
    void ShowAttributeProperties(CZOVezazuzeDoc&, const AttributeIdentity&, const std::string&,
                                 const std::string&) override {}
    void ShowObjectProperties(const WorkspacePtr&, std::int32_t, const std::string&) override {}
    bool PlanRetrieve(const WorkspacePtr&, std::int32_t, bool, RetrievePlan&) override {
        return false;
    }

    CWorkspaceSession session;
    CZOVezazuzeDoc document;
};

class NoListOwner : public IAttributeListOwner {
public:
    void SetHiddenCasesText(const QString&) override {}
    void RepopulateKeepingExpansion() override {}
};

struct Times {
    std::vector<double> server, parse, fill, populate, coldScroll, warmScroll;
};

// The first page and then each next one, every page painted at once as the user sees it.
double ScrollThrough(CTreeList& list) {
    QScrollBar& bar = *list.verticalScrollBar();
    const auto start = Clock::now();
    bar.setValue(0);
    list.viewport()->repaint();
    while (bar.value() < bar.maximum()) {
        bar.setValue(bar.value() + bar.pageStep());
        list.viewport()->repaint();
    }
    return Milliseconds(Clock::now() - start);
}

std::string LastError() {
    auto error = platform::GetErrorInfo();
    return error ? error->Description() : std::string();
}

// The request the attributes view makes with "show all" on, in the SI unit set.
HRESULT AskServer(CWorkspaceSession& session, Oid oid, std::string& reply) {
    const platform::VariantArray caseIds(0); // no stored case order: every case
    return session.folderServices->GetObjectAttributes(session.CurrentWorkspace(), oid, "", true,
                                                       false, false, false, false, "SI", "", "", "",
                                                       caseIds, false, reply);
}

HRESULT AskDocument(CZOVezazuzeDoc& document, Oid oid, std::string& reply) {
    return document.GetObjectAttributes(oid, "", true, false, false, false, false, "SI", "", "", "",
                                        reply);
}

// One measured round: the server alone, the parse alone, then the fill and two scrolls.
bool MeasureOnce(BenchFrame& frame, CAttributeTreeList& list, Oid oid, Times& times,
                 std::string& reply) {
    const auto start = Clock::now();
    if (Failed(AskServer(frame.session, oid, reply))) {
        std::fprintf(stderr, "GetObjectAttributes failed: %s\n", LastError().c_str());
        return false;
    }
    const auto fetched = Clock::now();
    pugi::xml_document parsed;
    if (!platform::LoadXml(reply, parsed)) {
        std::fprintf(stderr, "the reply is not well-formed XML\n");
        return false;
    }
    const auto loaded = Clock::now();
    std::string answer;
    if (Failed(AskDocument(frame.document, oid, answer))) {
        std::fprintf(stderr, "the document's GetObjectAttributes failed: %s\n",
                     LastError().c_str());
        return false;
    }
    const auto answered = Clock::now();
    list.PopulateFromXml(nullptr, answer);
    const auto filled = Clock::now();
    times.server.push_back(Milliseconds(fetched - start));
    times.parse.push_back(Milliseconds(loaded - fetched));
    times.fill.push_back(Milliseconds(filled - loaded));
    times.populate.push_back(Milliseconds(filled - answered));
    times.coldScroll.push_back(ScrollThrough(list));
    times.warmScroll.push_back(ScrollThrough(list));
    QApplication::processEvents(); // what the fill and the scrolls left queued, not timed
    return true;
}

void DropWarmUps(std::vector<double>& times) {
    times.erase(times.begin(), times.begin() + kWarmUps);
}

// One line: the median and the range of the times, and the size of what was read.
void Report(const char* what, std::vector<double> times, double kilobytes = -1) {
    DropWarmUps(times);
    std::sort(times.begin(), times.end());
    std::printf("%-40s median %8.1f ms   min %8.1f ms   max %8.1f ms", what,
                times[times.size() / 2], times.front(), times.back());
    if (kilobytes >= 0) {
        std::printf("   reply %7.1f KB", kilobytes);
    }
    std::printf("\n");
}

Oid FindObject(CWorkspaceSession& session) {
    auto embedded =
        std::dynamic_pointer_cast<workspace_server::EmbeddedWorkspace>(session.CurrentWorkspace());
    auto found = embedded ? embedded->Store().Objects().FindByName(kObjectName)
                          : std::vector<workspace_server::ObjectRecord>{};
    return found.empty() ? 0 : found.front().oid;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    test_support::TempDir scratch;
    bench::UseScratchSettings(scratch);
    setenv("EXPLORER_CHECKOUT_DIR", (scratch / "checkout").c_str(), 1);
    setenv("EXPLORER_DOCUMENTS_DIR", (scratch / "documents").c_str(), 1);
    QApplication application(argc, argv);

    auto catalog = std::make_shared<workspace_server::WorkspaceCatalog>(
        scratch / "workspaces",
        workspace_server::ChangeAuthor{workspace_server::CurrentLoginName(), "Explorer",
                                       workspace_server::CurrentComputerName()});
    const auto made = Clock::now();
    MakeWorkspace(*catalog);
    std::printf("made one object with %d attributes in %zu cases in %.0f ms\n", kOwnAttributes + 2,
                kCases.size(), Milliseconds(Clock::now() - made));
    workspace_server::RegisterEmbeddedServer(catalog);

    BenchFrame frame;
    frame.session.OpenAtStartup(std::string(kWorkspaceName));
    const Oid oid = FindObject(frame.session);
    if (frame.session.workspaceName != kWorkspaceName || oid == 0) {
        std::fprintf(stderr, "cannot open the workspace: %s\n", LastError().c_str());
        return 1;
    }

    NoListOwner owner;
    CAttributeTreeList list(frame.document, &owner);
    list.SetRequestOptions({true, false, false, false, false, "SI", ""});
    list.resize(1100, 700);
    list.show();
    QApplication::processEvents();

    Times times;
    std::string reply;
    bench::BareAttributeWork bare(catalog->PathOf(kWorkspaceName), oid);
    std::vector<double> bareSelect, bareWrite, bareParse, bareTotal;
    for (int run = 0; run < kWarmUps + kRuns; ++run) {
        if (!MeasureOnce(frame, list, oid, times, reply)) {
            return 1;
        }
        const bench::BareAttributeWork::Times bareTimes = bare.Run();
        bareSelect.push_back(bareTimes.select);
        bareWrite.push_back(bareTimes.write);
        bareParse.push_back(bareTimes.parse);
        bareTotal.push_back(bareTimes.Total());
    }
    const double kilobytes = static_cast<double>(reply.size()) / 1024.0;
    std::printf("%d rows in %d columns, %d rows a page; %d runs after %d warm-up runs\n",
                list.RowCount(), list.ColumnCount(), list.verticalScrollBar()->pageStep(), kRuns,
                kWarmUps);
    Report("server: GetObjectAttributes", times.server, kilobytes);
    Report("strict XML parse (LoadXml)", times.parse, kilobytes);
    Report("fill: request to filled rows", times.fill, kilobytes);
    Report("  of which PopulateFromXml", times.populate);
    Report("scroll all rows, texts not yet prepared", times.coldScroll);
    Report("scroll all rows again, texts prepared", times.warmScroll);
    const double bareKilobytes = static_cast<double>(bare.Reply().size()) / 1024.0;
    Report("bare: SELECT into strings", bareSelect);
    Report("bare: reply with a string builder", bareWrite, bareKilobytes);
    Report("bare: pugixml parse", bareParse, bareKilobytes);
    Report("bare work", bareTotal, bareKilobytes);
    DropWarmUps(times.fill);
    DropWarmUps(bareTotal);
    const double ratio = bench::Median(times.fill) / bench::Median(bareTotal);
    bench::Summary("P3", "attributes: request to filled rows / bare work", bench::Ratio(ratio),
                   "<= 2", ratio <= 2);
    return 0;
}
