#pragma once

#include "platform/component_registry.h"
#include "workspace_server/services/core/service_operation.h"

#include <memory>
#include <string>

namespace workspace_server {

// Creates the dialog component registered under `component` and lets `show` run it, in
// the frame of a service operation that needs no transaction: a modal dialog must never
// hold the workspace's lock. A missing component or a failing dialog is the operation's
// failure.
template <class Dialog, class Show>
HRESULT CallConnectorDialog(const char* operation, const char* component, const std::string& title,
                            Show show) {
    return RunServiceOperation(operation, [&] {
        std::shared_ptr<Dialog> dialog;
        if (Failed(platform::ComponentRegistry::Instance().CreateInstance(component, dialog))) {
            ThrowServiceError(E_FAIL, "The " + title + " dialog is not available");
        }
        HRESULT hr = show(*dialog);
        if (Failed(hr)) {
            ThrowServiceError(hr, "The " + title + " dialog failed");
        }
    });
}

} // namespace workspace_server
