#pragma once

#include "server/workspace.h"
#include "workspace_server/model/model_types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace workspace_server {
class EmbeddedWorkspace;
class WorkspaceStore;
} // namespace workspace_server
class IVXFolderServices;
class IVXFileServices;

namespace reliability {

// The folder the write stream files its work in, made under the root on first use.
inline constexpr const char* kScratchFolder = "Reliability Scratch";
// The user the writer process acts for.
inline constexpr const char* kWriterUser = "writer";
// The application name the stream's changes carry in the history.
inline constexpr const char* kWriterApplication = "ReliabilityWriter";

// A seeded stream of the writes a user makes through the service entry points: pastes,
// attribute updates in several cases, vector edits, package imports, file check-ins of a
// few MB and folder deletions. The same seed on the same workspace makes the same calls,
// so a run cut short can be replayed to any call. `beforeWrite` is told the number of
// every write call (from 1) before it is made; answering false stops the stream there.
class WriteStream {
public:
    using BeforeWrite = std::function<bool(std::int64_t call)>;

    WriteStream(std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace, std::uint64_t seed,
                std::filesystem::path scratchDir, BeforeWrite beforeWrite);
    ~WriteStream();

    // Runs operations until beforeWrite answers false.
    void Run();

    std::int64_t Calls() const { return calls_; }
    std::int64_t Failures() const { return failures_; }

private:
    bool Write(const std::function<HRESULT()>& call);
    workspace_server::WorkspaceStore& Store();
    workspace_server::Oid Scratch();
    workspace_server::Oid Pick(const std::vector<workspace_server::Oid>& oids);
    std::vector<workspace_server::Oid> MembersOf(const std::string& folderName);
    std::vector<workspace_server::Oid> ScratchFolders();

    void PasteObjects();
    void UpdateAttributes();
    void EditVector();
    void ImportPackage();
    void CheckInFile();
    void AddFile();
    void DeleteFolder();
    void NewFolder();

    std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace_;
    WorkspacePtr handle_;
    std::shared_ptr<IVXFolderServices> folders_;
    std::shared_ptr<IVXFileServices> files_;
    std::mt19937_64 random_;
    std::filesystem::path scratchDir_;
    BeforeWrite beforeWrite_;
    std::int64_t calls_ = 0;
    std::int64_t failures_ = 0;
    bool stopped_ = false;
};

} // namespace reliability
