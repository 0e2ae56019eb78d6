/*
 * Drives a workspace with a seeded random stream of write calls through the embedded folder, file
 * and package services. Run picks weighted operations until the stream stops. Each operation reads
 * the store directly to choose its targets, then writes through Write. Write gives beforeWrite_
 * the number of the next call, and a false answer stops every later write. Pasted and imported
 * objects, added files and new folders go under the scratch folder in the root, and deletions
 * reach only its sub-folders.
 */
#include "tests/reliability/write_stream.h"

#include "platform/error_info.h"
#include "platform/text.h"
#include "platform/variant_array.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/packages/embedded_package_service.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/documents/embedded_file_services.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

using workspace_server::Oid;

namespace reliability {

namespace {

// These are the case names used in attribute requests.
constexpr const char* kCases[] = {"Design", "Operating", "Start-up"};
constexpr const char* kSourceFolders[] = {"Pumps", "Vessels", "Heat Exchangers", "Instruments"};

// For example, target 12, type 4, from 0 and oids {3, 5} give `<PasteObjects ToFolderOID="12"
// PasteType="4">` with `PasteData FromWorkspace="Demo Plant" FromFolderOID="0"` holding two Object
// elements.
std::string PasteRequest(Oid target, int type, Oid fromFolder, const std::vector<Oid>& oids) {
    std::string text = platform::Format("<PasteObjects ToFolderOID=\"%d\" PasteType=\"%d\">"
                                        "<PasteData FromWorkspace=\"Demo Plant\" "
                                        "FromFolderOID=\"%d\">",
                                        target, type, fromFolder);
    for (Oid oid : oids) {
        text += platform::Format("<Object OID=\"%d\" />", oid);
    }
    return text + "</PasteData></PasteObjects>";
}

// Bytes of a given size that only the seed decides.
void WriteRandomFile(const std::filesystem::path& path, std::size_t size, std::mt19937_64& random) {
    std::string bytes(size, '\0');
    // Only whole 8-byte words are filled. The last size % 8 bytes stay zero, so a 1,048,579-byte
    // file ends in 3 zero bytes.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A few MB and a few bytes: whole chunks and a short last one.
std::size_t FileSize(std::mt19937_64& random) {
    // The size ranges from 1,048,576 bytes (1 << 20) to 3,145,728 + 4,999 bytes.
    std::size_t megabytes = 1 + random() % 3;
    return (megabytes << 20) + random() % 5000;
}

} // namespace

// handle_ is built from the member workspace_, which already holds the moved-in pointer.
WriteStream::WriteStream(std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace,
                         std::uint64_t seed, std::filesystem::path scratchDir,
                         BeforeWrite beforeWrite)
    : workspace_(std::move(workspace)), handle_(workspace_),
      folders_(std::make_shared<workspace_server::EmbeddedFolderServices>()),
      files_(std::make_shared<workspace_server::EmbeddedFileServices>()), random_(seed),
      scratchDir_(std::move(scratchDir)), beforeWrite_(std::move(beforeWrite)) {
    // This is the same constant CheckHistory compares with history.application.
    workspace_->SetApplicationName(kWriterApplication);
}

WriteStream::~WriteStream() = default;

workspace_server::WorkspaceStore& WriteStream::Store() {
    return workspace_->Store();
}

// One write call through a service entry point. A refusal (a busy workspace, a rule of the
// server) is part of the stream: it is counted and the stream goes on.
bool WriteStream::Write(const std::function<HRESULT()>& call) {
    // beforeWrite_ sees the number this call would get (calls_ + 1). Once it refuses, stopped_
    // stays true, Run's loop ends, and every later Write returns false without calling.
    if (stopped_ || !beforeWrite_(calls_ + 1)) {
        stopped_ = true;
        return false;
    }
    ++calls_;
    // calls_ counts every call made; failures_ counts those refused.
    HRESULT hr = call();
    auto error = platform::GetErrorInfo();
    if (Failed(hr)) {
        ++failures_;
        // Refusals are expected; RELIABILITY_VERBOSE shows them when a run is looked into.
        if (std::getenv("RELIABILITY_VERBOSE")) {
            std::fprintf(stderr, "call %lld refused: %s\n", static_cast<long long>(calls_),
                         error ? error->Description().c_str() : "");
        }
        return false;
    }
    return true;
}

// Each operation's share is its count out of 12: UpdateAttributes 3/12, EditVector and
// PasteObjects 2/12 each, the rest 1/12.
void WriteStream::Run() {
    using Operation = void (WriteStream::*)();
    // Weighted so that the cheap, frequent edits dominate as they do for a user.
    static const std::vector<Operation> operations = {
        &WriteStream::UpdateAttributes, &WriteStream::UpdateAttributes,
        &WriteStream::UpdateAttributes, &WriteStream::EditVector,
        &WriteStream::EditVector,       &WriteStream::PasteObjects,
        &WriteStream::PasteObjects,     &WriteStream::ImportPackage,
        &WriteStream::CheckInFile,      &WriteStream::AddFile,
        &WriteStream::DeleteFolder,     &WriteStream::NewFolder};
    // Only Write sets stopped_, so an operation that returns before writing just lets the loop
    // draw again.
    while (!stopped_) {
        (this->*operations[random_() % operations.size()])();
    }
}

// The scratch folder is found by name among the root's folders, or else created in the root
// (parent 0). Its result is 0 when creation is refused or the stream has stopped, and callers
// treat 0 as no target.
Oid WriteStream::Scratch() {
    Oid root = Store().RootFolder();
    for (const auto& member : Store().Folders().Members(root, "FolderBase")) {
        if (member.name == kScratchFolder) {
            return member.oid;
        }
    }
    std::int32_t oid = 0;
    Write([&] { return folders_->NewFolder("Folder", kScratchFolder, 0, handle_, oid); });
    return oid;
}

Oid WriteStream::Pick(const std::vector<Oid>& oids) {
    return oids.empty() ? 0 : oids[random_() % oids.size()];
}

// This uses the first Folder of that name. The result is empty when there is none.
std::vector<Oid> WriteStream::MembersOf(const std::string& folderName) {
    std::vector<workspace_server::ObjectRecord> found =
        Store().Objects().FindByName(folderName, "Folder");
    return found.empty() ? std::vector<Oid>() : Store().Folders().MemberOids(found.front().oid);
}

// This may create the scratch folder, through Scratch.
std::vector<Oid> WriteStream::ScratchFolders() {
    std::vector<Oid> oids;
    if (Oid scratch = Scratch()) {
        for (const auto& member : Store().Folders().Members(scratch, "FolderBase")) {
            oids.push_back(member.oid);
        }
    }
    return oids;
}

void WriteStream::PasteObjects() {
    // In two draws of three the target is the scratch folder itself; otherwise it is one of its
    // sub-folders, or 0 when it has none.
    Oid target = random_() % 3 ? Scratch() : Pick(ScratchFolders());
    std::string source = kSourceFolders[random_() % std::size(kSourceFolders)];
    std::vector<Oid> members = MembersOf(source);
    std::vector<Oid> chosen;
    // One to three picks are made with replacement, then sorted and de-duplicated, so fewer may
    // remain.
    for (int count = 1 + static_cast<int>(random_() % 3); count > 0 && !members.empty(); --count) {
        chosen.push_back(Pick(members));
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    if (target == 0 || chosen.empty()) {
        return;
    }
    // A draw of 1 to 3 gives type 1, a copy; a draw of 0 gives type 4, a link.
    const int type = random_() % 4 ? 1 : 4; // copy, or link
    Write([&] { return folders_->PasteObjects(PasteRequest(target, type, 0, chosen), handle_); });
}

void WriteStream::UpdateAttributes() {
    Oid oid = Pick(MembersOf(random_() % 2 ? "Pumps" : "Vessels"));
    if (oid == 0) {
        return;
    }
    // Several cases in one request: all of them change, or none does.
    std::string request = platform::Format("<Attributes OID=\"%d\" ClassView=\"\">", oid);
    // The values name the call that will carry them. For example, call 1234 in Operating sets
    // Service "call 1234 in Operating" and DesignPressure 100 + 1234 % 900 = 434 kPag.
    const std::int64_t call = calls_ + 1;
    for (const char* caseName : kCases) {
        // Each case is left out with a chance of 1 in 3, so a request may name from zero to three
        // cases.
        if (random_() % 3 == 0) {
            continue;
        }
        request += platform::Format(
            "<Case Name=\"%s\"><Attribute Name=\"Service\" DataType=\"String\" IsSet=\"1\" "
            "Data=\"call %lld in %s\"/><Attribute Name=\"DesignPressure\" DataType=\"Real\" "
            "IsSet=\"1\" Data=\"%d\" Units=\"kPag\"/></Case>",
            caseName, static_cast<long long>(call), caseName, 100 + static_cast<int>(call % 900));
    }
    request += "</Attributes>";
    Write([&] { return folders_->SetObjectAttributes(request, handle_); });
}

void WriteStream::EditVector() {
    Oid oid = Pick(MembersOf("Vessels"));
    if (oid == 0) {
        return;
    }
    const char* caseName = kCases[random_() % std::size(kCases)];
    // A whole vector has 0 to 5 elements at indexes 0..count-1; otherwise one element at index 0
    // is sent with Count 1.
    const int count = static_cast<int>(random_() % 6);
    const bool wholeVector = random_() % 2 == 0;
    std::string elements;
    for (int index = 0; index < (wholeVector ? count : 1); ++index) {
        // The values run from 25 to 1000 mm. For example, calls_ 41 at index 0 gives 25 × (1 + 41
        // % 40) = 50.
        elements += platform::Format("<Real Index=\"%d\" Data=\"%d\" Units=\"mm\" IsSet=\"1\"/>",
                                     wholeVector ? index : 0,
                                     25 * (1 + static_cast<int>((calls_ + index) % 40)));
    }
    std::string request = platform::Format(
        "<Attributes OID=\"%d\"><Case Name=\"%s\"><Attribute Name=\"NozzleSizes\" "
        "DataType=\"Real\" Multiplicity=\"n\"><Vector Count=\"%d\">%s</Vector></Attribute>"
        "</Case></Attributes>",
        oid, caseName, wholeVector ? count : 1, elements.c_str());
    Write([&] { return folders_->SetObjectAttributes(request, handle_); });
}

void WriteStream::ImportPackage() {
    workspace_server::EmbeddedPackageService exporter;
    std::vector<Oid> members = MembersOf(kSourceFolders[random_() % std::size(kSourceFolders)]);
    for (int count = 1 + static_cast<int>(random_() % 4); count > 0 && !members.empty(); --count) {
        exporter.AddObject(Pick(members));
    }
    std::string package;
    // The export is not made through Write, so it is neither counted nor stopped. A failure, or
    // output not starting with '<', only clears the error info and writes nothing.
    if (Failed(exporter.Export(handle_, platform::VariantArray(1), "", package)) ||
        package.empty() || package[0] != '<') {
        platform::GetErrorInfo();
        return;
    }
    Oid target = Scratch();
    workspace_server::EmbeddedPackageService importer;
    std::string message;
    Write([&] { return importer.ImportText(handle_, package, target, message); });
}

void WriteStream::AddFile() {
    std::filesystem::path path =
        scratchDir_ / platform::Format("drawing-%lld.bin", static_cast<long long>(calls_ + 1));
    WriteRandomFile(path, FileSize(random_), random_);
    std::int32_t oid = 0;
    if (Write([&] { return files_->AddFile(path.string(), 0, handle_, oid); })) {
        // Filed where folder deletions reach it, so that the workspace does not grow forever.
        Oid target = Pick(ScratchFolders());
        target = target ? target : Scratch();
        platform::VariantArray oids(1);
        oids.Append(platform::Variant(oid));
        Write([&] { return folders_->AddObjectsToFolder(handle_, target, oids); });
    }
    std::filesystem::remove(path);
}

void WriteStream::CheckInFile() {
    std::vector<Oid> files;
    // Only File objects that have a stored file row are candidates. With none, a file is added
    // instead.
    for (const auto& record : Store().Objects().OfClass("File")) {
        if (Store().Files().Find(record.oid)) {
            files.push_back(record.oid);
        }
    }
    Oid oid = Pick(files);
    if (oid == 0) {
        return AddFile();
    }
    platform::Variant answer;
    if (!Write([&] { return files_->CheckoutFile(oid, handle_, answer); })) {
        // Checked out by a run that was stopped: its working copy is gone with it.
        Write([&] { return files_->UndoFileCheckOut(oid, handle_); });
        return;
    }
    // answer holds the working copy's path, which gets fresh random bytes before the check-in.
    WriteRandomFile(answer.Text(), FileSize(random_), random_);
    Write([&] { return files_->CheckinFile(oid, handle_); });
}

void WriteStream::DeleteFolder() {
    Oid folder = Pick(ScratchFolders());
    // With no scratch sub-folder to delete, one is made instead.
    if (folder == 0) {
        return NewFolder();
    }
    Write([&] { return folders_->DeleteFolderAndContents(handle_, folder); });
}

void WriteStream::NewFolder() {
    // Half the time the parent is the scratch folder; otherwise it is a sub-folder, and none is
    // made when there is no sub-folder. The name uses the number of the NewFolder call.
    Oid parent = random_() % 2 ? Scratch() : Pick(ScratchFolders());
    std::int32_t oid = 0;
    std::string name = platform::Format("Work %lld", static_cast<long long>(calls_ + 1));
    if (parent != 0 &&
        Write([&] { return folders_->NewFolder("Folder", name, parent, handle_, oid); })) {
        // Filled by linking, so that deleting it has members to weigh.
        std::vector<Oid> members = MembersOf("Pumps");
        std::vector<Oid> chosen{Pick(members)};
        if (chosen.front() != 0) {
            // Type 4 links one Pumps member into the new folder.
            Write([&] { return folders_->PasteObjects(PasteRequest(oid, 4, 0, chosen), handle_); });
        }
    }
}

} // namespace reliability
