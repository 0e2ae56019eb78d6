/*
 * Wraps handler code in error scopes. RunDialogHandler names the outer scope and its activity
 * after the handler. RunTracedStep gives each step its own scope and rethrows that scope when its
 * hr records a failure.
 */
#include "dialogs/common/dialog_handler.h"

#include "foundation/com_exception.h"
#include "foundation/command_scope.h"

HRESULT RunDialogHandler(const char* handler, const std::function<void(VXComException&)>& body) {
    return RunCommandInScope(handler, [&](VXComException& scope) {
        scope.activity = handler;
        body(scope);
    });
}

void RunTracedStep(const char* operation, const std::function<void(VXComException&)>& body) {
    VXComException scope(operation);
    try {
        body(scope);
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        throw scope;
    }
}
