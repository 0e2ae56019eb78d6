// Measures what durability costs. A workspace syncs its log at every commit (synchronous
// FULL) and the settings file syncs its folder after the journal's deletion too (EXTRA), so
// that a change reported as saved survives a power loss. Each figure is set against the
// same work with the lighter setting the files had before (workspace NORMAL, settings
// FULL), in the same run, rounds alternating between the two.
//   durability_bench [--objects N] [--edits N] [--rounds N]

#include "bench/bench_support.h"
#include "platform/error_info.h"
#include "platform/settings_tree.h"
#include "platform/sqlite_statement.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using bench::Clock;
using bench::Milliseconds;
using workspace_server::Oid;

namespace {

// Identifies this benchmark's lines in the SUMMARY output.
constexpr const char* kSummaryId = "D";
// The workspace is bound under this name, and paste requests name it as their source workspace.
constexpr const char* kName = "Generated Plant";

struct Options {
    int objects = 10000;
    int edits = 200;
    int rounds = 5;
};

// Reads flags as name/value pairs. An unknown name is skipped with its value, a trailing flag
// without a value is ignored, and a non-numeric value becomes 0 through atoi.
Options ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        int value = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--objects") == 0) {
            options.objects = value;
        } else if (std::strcmp(argv[i], "--edits") == 0) {
            options.edits = value;
        } else if (std::strcmp(argv[i], "--rounds") == 0) {
            options.rounds = value;
        }
    }
    return options;
}

// The description from the current error info, or "failed" when none is set.
std::string LastError() {
    auto error = platform::GetErrorInfo();
    return error ? error->Description() : "failed";
}

// The medians of one piece of work under the lighter and the durable setting.
struct Cost {
    std::vector<double> light;
    std::vector<double> durable;
};

// Prints the light median, the durable median and their difference. It then emits two SUMMARY
// lines with no target: the durable figure and the cost the sync adds.
void Print(const char* what, const char* unit, const Cost& cost) {
    double light = bench::Median(cost.light);
    double durable = bench::Median(cost.durable);
    std::printf("%-40s %10.3f %10.3f %10.3f %s\n", what, light, durable, durable - light, unit);
    bench::Summary(kSummaryId, what, bench::WithUnit(durable, unit), "-", std::nullopt);
    bench::Summary(kSummaryId, (std::string(what) + ", added by the sync").c_str(),
                   bench::WithUnit(durable - light, unit), "-", std::nullopt);
}

// The generated workspace, and the edits and pastes measured on it.
class WorkspaceWork {
public:
    explicit WorkspaceWork(const std::filesystem::path& file, int objects) {
        // GenerateWorkspace is given the full object count for its third argument, whereas
        // OpenLargestFolder passes half. The largest top-level folder is then found, and its
        // member OIDs are kept for edits and pastes.
        workspace_server::GenerateWorkspace(file, objects, objects);
        workspace_->Bind(file, kName);
        Check(workspace_->Open(), "open the workspace");
        // The aggregate copies the shared pointer, so FindLargestFolder searches this same open
        // workspace.
        bench::LargestFolder largest{workspace_};
        bench::FindLargestFolder(largest);
        folder_ = largest.oid;
        for (const auto& member : workspace_->Store().Folders().Members(folder_)) {
            members_.push_back(member.oid);
        }
    }
    ~WorkspaceWork() { workspace_->Close(); }

    void SetSynchronous(const char* level) {
        workspace_->Store().GetDatabase().ExecuteScript(std::string("PRAGMA synchronous = ") +
                                                        level);
    }

    // Milliseconds per edit: each one a request of its own, as the attributes view sends.
    double Edits(int count) {
        auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            // next_ moves on with every edit, so successive edits cycle through the members. For
            // example, with next_ at 0 the first member is edited and its data becomes 100 + 1 %
            // 900 = 101; data values stay within 100 to 999.
            Oid oid = members_[static_cast<std::size_t>(next_++) % members_.size()];
            std::string request = "<Attributes OID=\"" + std::to_string(oid) +
                                  "\"><Case Name=\"Design\"><Attribute Name=\"DesignPressure\" "
                                  "DataType=\"Real\" IsSet=\"1\" Units=\"kPag\" Data=\"" +
                                  std::to_string(100 + next_ % 900) + "\"/></Case></Attributes>";
            // Each edit is a separate SetObjectAttributes call, so each pays its own commit and
            // its own sync.
            Check(folders_.SetObjectAttributes(request, workspace_), "edit an attribute");
        }
        return Milliseconds(Clock::now() - start) / count;
    }

    // Milliseconds for one paste of `count` objects into a new folder, which is deleted after.
    double Paste(int count) {
        Oid folder = 0;
        // next_ is shared with Edits, so each pasted folder gets a fresh name.
        Check(folders_.NewFolder("Folder", "Pasted " + std::to_string(next_++), 0, workspace_,
                                 folder),
              "make a folder");
        // Only the paste is timed; making the folder before and deleting it after are outside the
        // measured span.
        auto start = Clock::now();
        Check(folders_.PasteObjects(PasteRequest(folder, count), workspace_), "paste");
        double ms = Milliseconds(Clock::now() - start);
        Check(folders_.DeleteFolderAndContents(workspace_, folder), "delete the pasted folder");
        return ms;
    }

private:
    // Any failure ends the whole program with status 1, after printing the step and the error
    // description.
    static void Check(HRESULT hr, const char* what) {
        if (Failed(hr)) {
            std::fprintf(stderr, "durability_bench: could not %s: %s\n", what, LastError().c_str());
            std::exit(1);
        }
    }

    std::string PasteRequest(Oid folder, int count) const {
        std::ostringstream request;
        request << "<PasteObjects ToFolderOID=\"" << folder << "\" PasteType=\"1\">"
                << "<PasteData FromWorkspace=\"" << kName << "\" FromFolderOID=\"" << folder_
                << "\">";
        // Takes the first count members of the source folder, or all of them when the folder has
        // fewer.
        for (int i = 0; i < count && i < static_cast<int>(members_.size()); ++i) {
            request << "<Object OID=\"" << members_[static_cast<std::size_t>(i)] << "\" />";
        }
        request << "</PasteData></PasteObjects>";
        return request.str();
    }

    std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace_ =
        std::make_shared<workspace_server::EmbeddedWorkspace>();
    workspace_server::EmbeddedFolderServices folders_;
    Oid folder_ = 0;
    std::vector<Oid> members_;
    int next_ = 0;
};

// A settings file of its own, written value by value and in one transaction of many.
class SettingsWork {
public:
    // Opens the settings file in user mode and creates a Bench key under the root. The program
    // exits if the file is not writable or the key cannot be made.
    explicit SettingsWork(const std::filesystem::path& file)
        : tree_(file, platform::SettingsFile::Mode::User) {
        if (!tree_.IsWritable() || Failed(tree_.CreateKey(tree_.kRootKey, "Bench", key_))) {
            std::fprintf(stderr, "durability_bench: the settings file is not writable\n");
            std::exit(1);
        }
    }

    void SetSynchronous(const char* level) {
        platform::ExecuteSql(tree_.File().Connection(),
                             (std::string("PRAGMA synchronous = ") + level).c_str());
    }

    // Milliseconds per value, each SetValue on its own outside a transaction.
    double Writes(int count) {
        auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            Write(i);
        }
        return Milliseconds(Clock::now() - start) / count;
    }

    // Total milliseconds for all count values in one Transact call, commit included.
    double Batch(int count) {
        auto start = Clock::now();
        tree_.Transact([&] {
            for (int i = 0; i < count; ++i) {
                Write(i);
            }
            return S_OK;
        });
        return Milliseconds(Clock::now() - start);
    }

private:
    void Write(int i) {
        // The value names cycle through 50 names (i % 50), so after the first 50 writes each one
        // overwrites an existing value.
        tree_.SetValue(key_, "Value " + std::to_string(i % 50),
                       platform::SettingValue::Number(static_cast<std::uint32_t>(i)));
    }

    platform::SettingsTree tree_;
    platform::SettingsTree::KeyId key_ = 0;
};

// Runs `work` under both settings, alternating, after one warm-up round of each.
void Alternate(int rounds, const std::function<void(const char*)>& setLevel, const char* light,
               const char* durable, const std::function<double()>& work, Cost& cost) {
    // Round -1 is a warm-up of each setting whose times are dropped. Each later round runs the
    // light setting and then the durable one, so both see the same conditions in turn.
    for (int round = -1; round < rounds; ++round) {
        setLevel(light);
        double lightMs = work();
        setLevel(durable);
        double durableMs = work();
        if (round >= 0) {
            cost.light.push_back(lightMs);
            cost.durable.push_back(durableMs);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options = ReadOptions(argc, argv);
    test_support::TempDir scratch;
    std::printf("%-40s %10s %10s %10s\n", "", "before", "durable", "added");

    // The workspace is generated inside scratch, so it goes away with the temporary folder.
    WorkspaceWork workspace(scratch / "durability.vxws", options.objects);
    auto workspaceLevel = [&](const char* level) { workspace.SetSynchronous(level); };
    Cost edit;
    Alternate(
        options.rounds, workspaceLevel, "NORMAL", "FULL",
        [&] { return workspace.Edits(options.edits); }, edit);
    Print("workspace: one attribute edit", "ms", edit);
    // Pastes at most 1000 objects, and fewer when the workspace has fewer objects.
    int pasted = std::min(1000, options.objects);
    Cost paste;
    Alternate(
        options.rounds, workspaceLevel, "NORMAL", "FULL", [&] { return workspace.Paste(pasted); },
        paste);
    Print(("workspace: paste of " + std::to_string(pasted) + " objects").c_str(), "ms", paste);

    SettingsWork settings(scratch / "settings.db");
    auto settingsLevel = [&](const char* level) { settings.SetSynchronous(level); };
    Cost write;
    // The settings file is compared at FULL against EXTRA, not NORMAL against FULL as for the
    // workspace.
    Alternate(
        options.rounds, settingsLevel, "FULL", "EXTRA",
        [&] { return settings.Writes(options.edits); }, write);
    Print("settings: one value written", "ms", write);
    Cost batch;
    Alternate(
        options.rounds, settingsLevel, "FULL", "EXTRA", [&] { return settings.Batch(1000); },
        batch);
    Print("settings: 1000 values in one transaction", "ms", batch);
    return 0;
}
