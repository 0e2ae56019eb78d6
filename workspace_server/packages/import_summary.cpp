/*
 * Builds the import report and turns refusals of single values into warnings, so the rest of an
 * import can go on.
 */
#include "workspace_server/packages/import_summary.h"

#include "platform/text.h"
#include "workspace_server/storage/storage_error.h"

namespace workspace_server {

namespace {

std::string Counted(std::size_t count, const char* what) {
    // The noun is pluralized by count: 1 gives "1 object", while 0 and 3 give "0 objects" and "3
    // objects".
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

bool IsRefusalOfOneValue(HRESULT code) {
    return code == DISP_E_TYPEMISMATCH || code == DISP_E_MEMBERNOTFOUND ||
           code == DISP_E_BADINDEX || code == E_INVALIDARG || code == DB_E_NOTFOUND;
}

} // namespace

void ImportSummary::Attempt(const std::string& what, const std::function<void()>& write) {
    try {
        write();
    } catch (const StorageError& error) {
        // Only these codes count as one value being refused; other storage errors, and exceptions
        // of any other type, end the import.
        if (!IsRefusalOfOneValue(error.Code())) {
            throw;
        }
        std::string reason = error.what();
        // A period is added unless the reason already ends with one.
        Warn(what + " was left out: " + reason + (reason.ends_with('.') ? "" : "."));
    }
}

std::string ImportSummary::Message(const std::string& folderName) const {
    std::string message =
        "Imported " + Counted(objects_, "object") + " into \"" + folderName + "\"";
    message += warnings_.empty() ? "." : "; " + Counted(warnings_.size(), "warning") + ":";
    for (std::size_t i = 0; i < warnings_.size() && i < kListedWarnings; ++i) {
        message += "\n- " + warnings_[i];
    }
    // With 30 warnings, 25 are listed, followed by the line "- ... and 5 more".
    if (warnings_.size() > kListedWarnings) {
        message += platform::Format("\n- ... and %zu more", warnings_.size() - kListedWarnings);
    }
    // Notes come after all warnings, each on its own line.
    for (const std::string& note : notes_) {
        message += "\n" + note;
    }
    return message;
}

} // namespace workspace_server
