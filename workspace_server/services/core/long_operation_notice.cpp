#include "workspace_server/services/core/long_operation_notice.h"

#include "workspace_server/services/core/embedded_workspace.h"

#include <string>

namespace workspace_server {

LongOperationNotice::LongOperationNotice(EmbeddedWorkspace& workspace, std::string_view verb,
                                         std::size_t objectCount) {
    if (objectCount < kMinimumObjects) {
        return;
    }
    workspace.RaiseStatusMessage(std::string(verb) + " " + std::to_string(objectCount) +
                                 " objects...");
    announcedOn_ = &workspace;
}

LongOperationNotice::~LongOperationNotice() {
    if (!announcedOn_) {
        return;
    }
    try {
        announcedOn_->RaiseStatusMessage("");
    } catch (...) {
        // A sink that throws cannot be allowed to end the process from a destructor; the
        // status pane keeps the old text, which is all that is lost.
    }
}

} // namespace workspace_server
