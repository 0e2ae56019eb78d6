/*
 * Runs reference-dialog command bodies inside a failure scope. RunReferenceHandler labels the
 * command's scope with the handler name. RunTracedStep gives one step its own scope, absorbs a
 * caught VXComException or platform::ComError into it, and throws that scope once its hr has
 * failed.
 */
#include "dialogs/reference/reference_handler.h"

#include "foundation/com_exception.h"
#include "foundation/command_scope.h"

HRESULT RunReferenceHandler(const char* handler, const std::function<void(VXComException&)>& body) {
    return RunCommandInScope(handler, [&](VXComException& scope) {
        scope.activity = handler;
        body(scope);
    });
}

void RunTracedStep(const char* operation, const std::function<void(VXComException&)>& body) {
    VXComException scope(operation);
    try {
        body(scope);
    } catch (VXComException& caught) {
        scope.Absorb(VX_HERE, caught);
    } catch (const platform::ComError& caught) {
        scope.AbsorbComError(VX_HERE, caught);
    }
    // Throwing the scope itself carries the absorbed failure to the caller; a step that ends with
    // a successful hr returns normally.
    if (Failed(scope.hr)) {
        throw scope;
    }
}
