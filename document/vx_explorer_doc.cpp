/*
 * Implements the shared frame of the document's operations. RunOperation runs a body inside an
 * error scope, turns every exception that escapes it into the scope's code, applies a failure
 * policy that may show the error and refresh the views, and returns the code. RunChange wraps a
 * body so the session's reply cache is cleared on every exit from it. The failureReported flag is
 * the state that the flagged policies carry between calls. The workspace lookups raise through the
 * scope, so their failures come back into the same frame.
 */
#include "document/vx_explorer_doc.h"

#include "foundation/com_exception.h"
#include "platform/com_error.h"
#include "platform/ui_host.h"
#include "server/workspace_session.h"

#include <algorithm>

namespace {

// Where the frame's handlers say a failure was caught.
SourceLocation DocumentLocation(int line) {
    return SourceLocation{"vxexplorerdoc", line};
}

} // namespace

void DocumentStatus::Combine(const DocumentStatus& other) {
    submittedPages += other.submittedPages;
    checkedPages += other.checkedPages;
    issuedPages += other.issuedPages;
    // Page counts add up and the schematic flags combine by OR, so a folder's status covers all of
    // its documents.
    submittedSchematic = submittedSchematic || other.submittedSchematic;
    checkedSchematic = checkedSchematic || other.checkedSchematic;
    issuedSchematic = issuedSchematic || other.issuedSchematic;
}

HRESULT CZOVezazuzeDoc::RunOperation(const char* operation, int line, FailurePolicy policy,
                                     const std::function<void(VXComException&)>& body) {
    VXComException scope(operation);
    try {
        // The cursor object is destroyed at the end of the try block, before the policy shows
        // anything.
        platform::WaitCursor wait;
        body(scope);
    } catch (VXComException& caught) {
        // A failure raised from this scope carries the scope's own error info, and Absorb then
        // only traces it. A failure raised from another scope is merged into this one.
        scope.Absorb(DocumentLocation(line), caught);
    } catch (const platform::ComError& caught) {
        scope.AbsorbComError(DocumentLocation(line), caught);
    } catch (const std::bad_alloc&) {
        scope.SetError(DocumentLocation(line), E_OUTOFMEMORY);
    } catch (...) {
        // Nothing may cross a command handler: an unexpected failure becomes a code.
        scope.ReportUnhandled(DocumentLocation(line));
        scope.SetError(DocumentLocation(line), E_UNEXPECTED);
    }
    ApplyPolicy(scope, policy);
    return scope.Complete();
}

HRESULT CZOVezazuzeDoc::RunChange(const char* operation, int line, FailurePolicy policy,
                                  const std::function<void(VXComException&)>& body) {
    return RunOperation(operation, line, policy, [&](VXComException& scope) {
        // The destructor clears the cache whether the body returns or throws, and it does so
        // before RunOperation's handlers run.
        struct ForgetReplies {
            CWorkspaceSession& session;
            ~ForgetReplies() { session.ClearReplyCache(); }
        } forget{Session()};
        body(scope);
    });
}

void CZOVezazuzeDoc::ApplyPolicy(VXComException& scope, FailurePolicy policy) {
    const bool failed = Failed(scope.hr);
    auto show = [&] { scope.Display(host_.MainWindow()); };
    auto refresh = [&] { host_.RefreshAllViews(); };
    // Report once: shown only while no earlier failure of a flagged operation is standing.
    auto reportOnce = [&] {
        // A success clears the flag, so the next failure is shown again.
        if (!failed) {
            failureReported = false;
        } else if (!failureReported) {
            show();
            failureReported = true;
        }
    };
    switch (policy) {
    case FailurePolicy::None:
        break;
    case FailurePolicy::Always:
        if (failed) {
            show();
        }
        break;
    case FailurePolicy::AlwaysFlagged:
        if (failed) {
            show();
        }
        // Worked example: failure, failure, success shows both failures and leaves the flag false.
        failureReported = failed;
        break;
    case FailurePolicy::AlwaysAndRefresh:
        if (failed) {
            show();
            refresh();
        }
        break;
    case FailurePolicy::AlwaysAndRefreshFlagged:
        failureReported = failed;
        if (failed) {
            show();
            refresh();
        }
        break;
    case FailurePolicy::AlwaysRefreshOnce:
        if (!failed) {
            failureReported = false;
        } else {
            // Every failure is shown, but only the first of a run refreshes; three failures in a
            // row refresh once.
            show();
            if (!failureReported) {
                failureReported = true;
                refresh();
            }
        }
        break;
    case FailurePolicy::ReportOnce:
        reportOnce();
        break;
    case FailurePolicy::ReportOnceAndRefresh:
        if (failed && !failureReported) {
            show();
            failureReported = true;
            refresh();
        } else if (!failed) {
            failureReported = false;
        }
        break;
    case FailurePolicy::ReportOnceThenRefresh:
        reportOnce();
        refresh();
        break;
    case FailurePolicy::RefreshThenReportOnce:
        refresh();
        reportOnce();
        break;
    }
}

CWorkspaceSession& CZOVezazuzeDoc::Session() {
    return host_.Session();
}

WorkspacePtr CZOVezazuzeDoc::Workspace(VXComException& scope) {
    const WorkspacePtr& workspace = Session().CurrentWorkspace();
    if (!workspace) {
        // Raise throws, so a null workspace is never returned.
        scope.Raise(VX_HERE, E_POINTER);
    }
    return workspace;
}

WorkspacePtr CZOVezazuzeDoc::OpenWorkspace(VXComException& scope, const char* closedMessage) {
    if (!Session().IsWorkspaceOpen()) {
        // Raise throws here too, so a workspace is returned only while the session reports it
        // open.
        scope.Raise(VX_HERE, E_FAIL, "%s", closedMessage);
    }
    return Session().CurrentWorkspace();
}
