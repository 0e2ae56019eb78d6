/*
 * Runs a command body in one error scope, turns any exception it throws into the scope's code, and
 * hands a failed code to the main window's error display.
 */
#include "foundation/command_scope.h"

#include "foundation/com_exception.h"

#include <new>

namespace {

// The main window, owner of the error display.
constexpr std::int32_t kMainWindow = 1;

} // namespace

HRESULT RunCommandInScope(const char* operation, const std::function<void(VXComException&)>& body) {
    VXComException scope(operation);
    try {
        body(scope);
    } catch (VXComException& caught) {
        scope.Absorb(VX_HERE, caught);
    } catch (const platform::ComError& caught) {
        scope.AbsorbComError(VX_HERE, caught);
    } catch (const std::bad_alloc&) {
        scope.SetError(VX_HERE, E_OUTOFMEMORY);
    } catch (...) {
        // An unknown exception is reported and then recorded as E_UNEXPECTED instead of being
        // rethrown.
        scope.ReportUnhandled(VX_HERE);
        scope.SetError(VX_HERE, E_UNEXPECTED);
    }
    if (Failed(scope.hr)) {
        scope.Display(kMainWindow);
    }
    return scope.hr;
}
