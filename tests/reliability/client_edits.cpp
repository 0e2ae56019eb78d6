/*
 * Drives one client's share of a two-user edit race. Run uses the seeded generator to choose each
 * step: about one step in ten files a new folder, and the rest edit "Service" on one of two pumps
 * in a random case. Both kinds of step go through Outcome. Outcome times the service call and logs
 * the given line when the call succeeds. Otherwise it logs the wait and the error description,
 * marked B for a lock violation and X for any other failure.
 */
#include "tests/reliability/client_edits.h"

#include "platform/error_info.h"
#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/folders/embedded_folder_services.h"
#include "workspace_server/storage/storage_error.h"

#include <chrono>
#include <iterator>

namespace reliability {

namespace {

// Case names that EditValue draws from; std::size keeps the modulo in step with the list.
constexpr const char* kCases[] = {"Design", "Operating", "Start-up"};

} // namespace

ClientEdits::ClientEdits(std::shared_ptr<workspace_server::EmbeddedWorkspace> workspace,
                         std::string user, std::uint64_t seed, std::ostream& log)
    : workspace_(std::move(workspace)), handle_(workspace_),
      folders_(std::make_shared<workspace_server::EmbeddedFolderServices>()),
      user_(std::move(user)), random_(seed), log_(log) {}

void ClientEdits::Run(int count) {
    for (int index = 0; index < count; ++index) {
        // Each step draws once here and again inside the chosen method, so one seed fixes the
        // whole sequence of draws for a given workspace.
        if (random_() % 10 == 0) {
            NewFolder(index);
        } else {
            EditValue(index);
        }
    }
    log_.flush();
}

void ClientEdits::Outcome(const std::function<HRESULT()>& change, const std::string& line) {
    auto started = std::chrono::steady_clock::now();
    HRESULT hr = change();
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    // Read straight after the call, so the description belongs to this call's failure.
    auto error = platform::GetErrorInfo();
    if (Succeeded(hr)) {
        log_ << line << "\n";
    } else {
        // Only STG_E_LOCKVIOLATION counts as busy. The time is how long the refused call took, so
        // a call that blocked 2000 ms on a held lock logs "B 2000 ms: ...".
        log_ << (hr == workspace_server::STG_E_LOCKVIOLATION ? "B " : "X ") << waited.count()
             << " ms: " << (error ? error->Description() : std::string("no message")) << "\n";
    }
}

void ClientEdits::EditValue(int index) {
    // A few objects only, so that the two users keep changing the same values.
    std::vector<workspace_server::ObjectRecord> pumps =
        workspace_->Store().Objects().FindByName(random_() % 2 ? "P-101A" : "P-101B");
    // With neither pump present the step changes nothing and logs nothing, and the case draw is
    // skipped.
    if (pumps.empty()) {
        return;
    }
    // Only the first object of that name is edited.
    const workspace_server::Oid oid = pumps.front().oid;
    const char* caseName = kCases[random_() % std::size(kCases)];
    std::string value = user_ + " edit " + std::to_string(index);
    std::string request = platform::Format(
        "<Attributes OID=\"%d\" ClassView=\"\"><Case Name=\"%s\"><Attribute Name=\"Service\" "
        "DataType=\"String\" IsSet=\"1\" Data=\"%s\"/></Case></Attributes>",
        oid, caseName, value.c_str());
    // The lambda captures by reference; Outcome calls it before returning, so request and handle_
    // are still alive.
    Outcome([&] { return folders_->SetObjectAttributes(request, handle_); },
            platform::Format("E %d %s %s", oid, caseName, value.c_str()));
}

void ClientEdits::NewFolder(int index) {
    std::string name = user_ + " folder " + std::to_string(index);
    // Out parameter for the new folder's oid, which this step does not use; the 0 before handle_
    // is the parent passed for a root-folder entry.
    std::int32_t oid = 0;
    Outcome([&] { return folders_->NewFolder("Folder", name, 0, handle_, oid); }, "F " + name);
}

} // namespace reliability
