// Measures how the server's work grows with the workspace: opening the workspace, opening
// its largest folder (the 7 default columns), and, over 10000 of its objects (all of them
// in a smaller workspace), a package export, the import of that package, a paste (copy)
// into a new folder and the deletion of that folder with the copies, in generated
// workspaces of each size.
//   scaling_bench [--sizes 10000,100000,1000000]
// Each workspace is generated once, in a scratch folder, and removed after its run; a
// round on a small one comes first, as a warm-up.

#include "bench/bench_support.h"
#include "platform/error_info.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/packages/embedded_package_service.h"
#include "workspace_server/sample/workspace_generator.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using bench::Clock;
using bench::Milliseconds;
using workspace_server::Oid;

namespace {

constexpr int kTouched = 10000;
constexpr int kWarmUpSize = 1000;
// The id tools/bench files these figures under.
constexpr const char* kSummaryId = "P7";
constexpr const char* kName = "Generated Plant";
const std::string kDefaultColumns =
    "<Columns><Column ColID=\"1\" Type=\"DisplayName\"/><Column ColID=\"2\" Type=\"Class\"/>"
    "<Column ColID=\"3\" Type=\"OID\"/><Column ColID=\"4\" Type=\"In Scope\"/>"
    "<Column ColID=\"5\" Type=\"Claim Status\"/><Column ColID=\"6\" Type=\"Claimed By\"/>"
    "<Column ColID=\"7\" Type=\"Shared\"/></Columns>";

// The time an operation took over the objects it touched, or why it has none.
struct Figure {
    double ms = 0;
    std::int64_t objects = 0;
    std::string failure;

    bool Measured() const { return failure.empty(); }
    double MsPerObject() const {
        return ms / static_cast<double>(std::max<std::int64_t>(objects, 1));
    }
};

enum Operation { kFolderOpen, kExport, kImport, kPaste, kDelete, kOperationCount };

struct OperationName {
    const char* name;
    const char* heading; // in the table
};

const std::array<OperationName, kOperationCount> kOperationNames = {{
    {"folder open (largest folder)", "folder open"},
    {"package export", "export"},
    {"package import", "import"},
    {"paste (copy)", "paste"},
    {"folder delete", "delete"},
}};

struct SizeFigures {
    int size = 0;
    double generationMs = 0;
    Figure open; // objects: none, the workspace's size does not enter
    std::array<Figure, kOperationCount> operations;
};

// What the service call that failed last said.
std::string LastError() {
    auto error = platform::GetErrorInfo();
    return error ? error->Description() : "failed";
}

// Runs the service call; its time, or the error it reported.
Figure Timed(std::int64_t objects, const std::function<HRESULT()>& call) {
    Figure figure;
    figure.objects = objects;
    auto start = Clock::now();
    HRESULT hr = call();
    figure.ms = Milliseconds(Clock::now() - start);
    if (Failed(hr)) {
        figure.failure = LastError();
    }
    return figure;
}

// One generated workspace and the operations measured on it, in order: each leaves what
// the next one uses (the package, the folder of copies).
class ScaledWorkspace {
public:
    ScaledWorkspace(std::filesystem::path file, int size)
        : file_(std::move(file)), size_(size), touched_(std::min(size, kTouched)) {}
    ~ScaledWorkspace() {
        workspace_->Close();
        std::filesystem::remove(file_);
    }
    ScaledWorkspace(const ScaledWorkspace&) = delete;
    ScaledWorkspace& operator=(const ScaledWorkspace&) = delete;

    // Half the objects in one folder, as make_workspace does, and at least the touched ones.
    double Generate() {
        int largest = std::min(size_, std::max(touched_, size_ / 2));
        auto report = workspace_server::GenerateWorkspace(file_, size_, largest);
        return static_cast<double>(report.elapsed.count());
    }

    // The median of 9 opens: each takes well under a millisecond, so one says little. The
    // workspace stays open for the operations.
    Figure Open() {
        std::vector<double> times;
        Figure figure;
        for (int i = 0; i < 9 && figure.Measured(); ++i) {
            workspace_->Close();
            figure = Timed(0, [&] {
                workspace_->Bind(file_, kName);
                return workspace_->Open();
            });
            times.push_back(figure.ms);
        }
        figure.ms = bench::Median(times);
        if (figure.Measured()) {
            FindTouched();
        }
        return figure;
    }

    // The median of 3 opens of the largest folder.
    Figure FolderOpen() {
        std::vector<double> times;
        Figure figure;
        for (int i = 0; i < 3 && figure.Measured(); ++i) {
            std::string reply;
            figure = Timed(largestMembers_, [&] {
                return folders_.GetFolderContents(workspace_, largest_, kDefaultColumns, "", reply);
            });
            times.push_back(figure.ms);
        }
        figure.ms = bench::Median(times);
        return figure;
    }

    Figure Export() {
        return Timed(static_cast<std::int64_t>(objects_.size()), [&] {
            workspace_server::EmbeddedPackageService service;
            for (Oid oid : objects_) {
                service.AddObject(oid);
            }
            return service.Export(workspace_, platform::VariantArray(), "", package_);
        });
    }

    // Into a new folder, the package's names taken already: the imported objects renamed.
    Figure Import() {
        if (package_.empty()) {
            return Figure{0, 0, "nothing exported to import"};
        }
        Oid folder = 0;
        if (Failed(folders_.NewFolder("Folder", "Imported", 0, workspace_, folder))) {
            return Figure{0, 0, "no new folder: " + LastError()};
        }
        return Timed(static_cast<std::int64_t>(objects_.size()), [&] {
            workspace_server::EmbeddedPackageService service;
            std::string message;
            return service.Import(workspace_, package_, platform::Variant(), folder, 0, message);
        });
    }

    Figure Paste() {
        Oid folder = 0;
        if (Failed(folders_.NewFolder("Folder", "Pasted", 0, workspace_, folder))) {
            return Figure{0, 0, "no new folder: " + LastError()};
        }
        std::string request = PasteRequest(folder);
        Figure figure = Timed(static_cast<std::int64_t>(objects_.size()),
                              [&] { return folders_.PasteObjects(request, workspace_); });
        pasted_ = figure.Measured() ? folder : 0;
        return figure;
    }

    // The folder of the copies: they are filed nowhere else, so they go with it.
    Figure Delete() {
        if (pasted_ == 0) {
            return Figure{0, 0, "no folder of copies to delete"};
        }
        return Timed(static_cast<std::int64_t>(objects_.size()) + 1,
                     [&] { return folders_.DeleteFolderAndContents(workspace_, pasted_); });
    }

private:
    void FindTouched();
    std::string PasteRequest(Oid folder) const;

    std::filesystem::path file_;
    int size_;
    int touched_;
    std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace_ =
        std::make_shared<workspace_server::EmbeddedWorkspace>();
    workspace_server::EmbeddedFolderServices folders_;
    Oid largest_ = 0;
    std::int64_t largestMembers_ = 0;
    std::vector<Oid> objects_; // the ones touched: the first of the largest folder
    std::string package_;
    Oid pasted_ = 0;
};

void ScaledWorkspace::FindTouched() {
    bench::LargestFolder largest{workspace_};
    bench::FindLargestFolder(largest);
    largest_ = largest.oid;
    largestMembers_ = largest.members;
    objects_.clear();
    for (const auto& member : workspace_->Store().Folders().Members(largest_)) {
        if (static_cast<int>(objects_.size()) == touched_) {
            break;
        }
        objects_.push_back(member.oid);
    }
}

std::string ScaledWorkspace::PasteRequest(Oid folder) const {
    std::ostringstream request;
    request << "<PasteObjects ToFolderOID=\"" << folder << "\" PasteType=\"1\">"
            << "<PasteData FromWorkspace=\"" << kName << "\" FromFolderOID=\"" << largest_ << "\">";
    for (Oid oid : objects_) {
        request << "<Object OID=\"" << oid << "\" />";
    }
    request << "</PasteData></PasteObjects>";
    return request.str();
}

// Says the figure as it comes: the run of a large size is long.
Figure Said(const char* name, Figure figure) {
    if (figure.Measured()) {
        std::printf("  %-30s %10.1f ms", name, figure.ms);
        if (figure.objects > 0) {
            std::printf(" over %lld objects", static_cast<long long>(figure.objects));
        }
        std::printf("\n");
    } else {
        std::printf("  %-30s %s\n", name, figure.failure.c_str());
    }
    std::fflush(stdout);
    return figure;
}

SizeFigures Measure(const test_support::TempDir& scratch, int size) {
    SizeFigures figures;
    figures.size = size;
    ScaledWorkspace workspace(scratch / "generated.vxws", size);
    figures.generationMs = workspace.Generate();
    std::printf("%d objects: generated in %.1f s\n", size, figures.generationMs / 1000);
    figures.open = Said("workspace open (median of 9)", workspace.Open());
    using Step = Figure (ScaledWorkspace::*)();
    const std::array<Step, kOperationCount> steps = {
        &ScaledWorkspace::FolderOpen, &ScaledWorkspace::Export, &ScaledWorkspace::Import,
        &ScaledWorkspace::Paste, &ScaledWorkspace::Delete};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        figures.operations[i] = figures.open.Measured()
                                    ? Said(kOperationNames[i].name, (workspace.*steps[i])())
                                    : Figure{0, 0, "the workspace did not open"};
    }
    return figures;
}

std::string Cell(const Figure& figure, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%12.2f", value);
    return figure.Measured() ? text : "      failed";
}

// One row per size; the failures below the table, with their reasons.
void PrintTable(const std::vector<SizeFigures>& sizes) {
    std::printf("\n%10s %12s %12s", "objects", "generate s", "open ms");
    for (const OperationName& operation : kOperationNames) {
        std::printf(" %12s", operation.heading);
    }
    std::printf("\n%10s %12s %12s %s\n", "", "", "", "(the operations: microseconds per object)");
    for (const SizeFigures& figures : sizes) {
        std::printf("%10d %12.1f %s", figures.size, figures.generationMs / 1000,
                    Cell(figures.open, figures.open.ms).c_str());
        for (const Figure& figure : figures.operations) {
            std::printf(" %s", Cell(figure, figure.MsPerObject() * 1000).c_str());
        }
        std::printf("\n");
    }
    for (const SizeFigures& figures : sizes) {
        for (int i = 0; i < kOperationCount; ++i) {
            const Figure& figure = figures.operations[static_cast<std::size_t>(i)];
            if (!figure.Measured()) {
                std::printf("%d objects, %s: %s\n", figures.size,
                            kOperationNames[static_cast<std::size_t>(i)].name,
                            figure.failure.c_str());
            }
        }
    }
    std::printf("\n");
}

// The largest size's figure over the smallest's, against "<= 2"; why not, when either is
// missing.
void PrintSummary(const std::string& what, const Figure& smallest, const Figure& largest,
                  double ratio) {
    if (!smallest.Measured() || !largest.Measured()) {
        std::printf("%s: not measured at every size\n", what.c_str());
        bench::Summary(kSummaryId, what.c_str(), "-", "<= 2", std::nullopt);
        return;
    }
    bench::Summary(kSummaryId, what.c_str(), bench::Ratio(ratio), "<= 2", ratio <= 2);
}

void PrintSummaries(const SizeFigures& smallest, const SizeFigures& largest) {
    const std::string sizes =
        " (" + std::to_string(largest.size) + " / " + std::to_string(smallest.size) + " objects)";
    PrintSummary("scaling: workspace open time" + sizes, smallest.open, largest.open,
                 largest.open.ms / smallest.open.ms);
    for (int i = 0; i < kOperationCount; ++i) {
        auto index = static_cast<std::size_t>(i);
        const Figure& small = smallest.operations[index];
        const Figure& large = largest.operations[index];
        PrintSummary(std::string("scaling: ") + kOperationNames[index].name + ", time per object" +
                         sizes,
                     small, large, large.MsPerObject() / small.MsPerObject());
    }
}

// "10000,100000": sizes of at least 2, in increasing order.
std::optional<std::vector<int>> ReadSizes(int argc, char** argv) {
    std::string list = "10000,100000,1000000";
    if (argc == 3 && std::string(argv[1]) == "--sizes") {
        list = argv[2];
    } else if (argc != 1) {
        return std::nullopt;
    }
    std::vector<int> sizes;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        char* end = nullptr;
        long size = std::strtol(item.c_str(), &end, 10);
        if (end == item.c_str() || *end != '\0' || size < 2 || size > 100000000L ||
            (!sizes.empty() && size <= sizes.back())) {
            return std::nullopt;
        }
        sizes.push_back(static_cast<int>(size));
    }
    return sizes.empty() ? std::nullopt : std::optional(sizes);
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::vector<int>> sizes = ReadSizes(argc, argv);
    if (!sizes) {
        std::fprintf(stderr, "usage: %s [--sizes N,N,... (increasing, each at least 2)]\n",
                     argv[0]);
        return 2;
    }
    test_support::TempDir scratch;
    std::vector<SizeFigures> figures;
    try {
        // The first round pays for the code paged in and the caches filled: a small one,
        // left out of the table, so that the smallest size does not carry it.
        std::printf("warm-up, not in the table:\n");
        Measure(scratch, kWarmUpSize);
        for (int size : *sizes) {
            figures.push_back(Measure(scratch, size));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scaling_bench: %s\n", error.what());
        return 1;
    }
    PrintTable(figures);
    PrintSummaries(figures.front(), figures.back());
    bool allMeasured = std::all_of(figures.begin(), figures.end(), [](const SizeFigures& size) {
        return std::all_of(size.operations.begin(), size.operations.end(),
                           [](const Figure& figure) { return figure.Measured(); });
    });
    return allMeasured ? 0 : 1;
}
