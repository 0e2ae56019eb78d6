#pragma once

// What an operation does after a failure, and after a success, besides returning its code.
// "Shown" means the error display owned by the main window; "refresh" means every view
// is asked to refresh. The flagged policies share the document's `failureReported` flag,
// so a failure repeated while refreshing is shown once and refreshes once.
enum class FailurePolicy {
    None,                    // the caller reports
    Always,                  // shown
    AlwaysFlagged,           // shown, flag set; success clears the flag
    AlwaysAndRefresh,        // shown, then refresh
    AlwaysAndRefreshFlagged, // shown, flag set, refresh; success clears the flag
    AlwaysRefreshOnce,       // shown; refresh only when the flag was clear
    ReportOnce,              // shown only when the flag was clear
    ReportOnceAndRefresh,    // shown and refresh only when the flag was clear
    ReportOnceThenRefresh,   // report once, then refresh on every path
    RefreshThenReportOnce,   // refresh on every path, then report once
};
