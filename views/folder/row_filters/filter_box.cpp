/*
 * Keeps the rules of the filter picked from a combo box of stored filter names, and tests list
 * rows against them. Picking an entry runs FilterTable. It loads the rules by the entry's name
 * through FilterStore, puts the description in the frame's status pane and emits FilterApplied. On
 * each refill, RowPasses and ActiveFilter read rules_.
 */
#include "views/folder/row_filters/filter_box.h"

#include "foundation/com_exception.h"
#include "views/common/explorer_frame.h"
#include "views/folder/row_filters/filter_store.h"

namespace {

// Window argument handed to every error Display call in this file.
constexpr std::int32_t kMainWindow = 1;

} // namespace

CFilterBox::CFilterBox(bool pipe, IExplorerFrame& frame, QWidget* parent)
    : QComboBox(parent), pipe_(pipe), frame_(frame) {
    // Unsorted: an entry's position is its filter's index plus one.
    setObjectName(QString::number(kControlId));
    connect(this, &QComboBox::activated, this, &CFilterBox::OnSelchangeFilterCombo);
}

void CFilterBox::ReadFilterNames() {
    VXComException scope("CFilterBox::ReadFilterNames");
    try {
        clear();
        addItem("No Filtering", kNoFilteringData);
        int index = 0;
        // The counter gives each entry its filter's store position as item data, so entry n+1
        // carries n.
        for (const FilterRecord& filter : FilterStore(pipe_).ReadAll()) {
            addItem(QString::fromStdString(filter.displayName), index++);
        }
        setCurrentIndex(0);
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(kMainWindow);
    }
}

void CFilterBox::FilterTable() {
    VXComException scope("CFilterBox::FilterTable");
    try {
        ApplySelection();
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(kMainWindow);
    }
    // Emitted even after a failure, so the view refills its list with whatever rules_ then holds.
    emit FilterApplied();
}

void CFilterBox::OnSelchangeFilterCombo() {
    FilterTable();
}

void CFilterBox::ApplySelection() {
    rules_.clear();
    FilterStore store(pipe_);
    // An index below 1 covers both an empty box (-1) and "No Filtering" (0). Either way there are
    // no rules and the status text is cleared.
    if (currentIndex() < 1 || !store.Exists()) {
        frame_.SetStatusText("");
        return;
    }
    // The filter is found by its shown name, not by the index. If two names differ only in case,
    // the first stored one is applied. If nothing is found, rules_ stays empty and the status pane
    // is left as it was.
    std::optional<FilterRecord> filter = store.Find(currentText().toStdString());
    if (!filter) {
        return;
    }
    rules_ = std::move(filter->rules);
    // The description shows only when the filter has a rule: a filter without rules
    // leaves the status pane as it was.
    if (!rules_.empty()) {
        frame_.SetStatusText(filter->description);
    }
}

bool CFilterBox::RowPasses(bool filterBarOn, const QStringList& headers,
                           const CellTextGetter& cellText) const {
    const std::optional<RowFilter> filter = ActiveFilter(filterBarOn, headers);
    return !filter || filter->Passes(cellText);
}

std::optional<RowFilter> CFilterBox::ActiveFilter(bool filterBarOn,
                                                  const QStringList& headers) const {
    if (!filterBarOn || currentIndex() == 0 || rules_.empty()) {
        return std::nullopt;
    }
    return RowFilter(headers, rules_);
}
