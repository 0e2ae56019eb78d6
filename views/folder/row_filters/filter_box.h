#pragma once

#include "views/folder/row_filters/filter_rule.h"

#include <QComboBox>
#include <optional>
#include <vector>

class IExplorerFrame;

// The filter drop-down above a list (folder and pipe views): it lists the stored filters of
// its view kind, applies the one the user picks and answers, row by row, whether the list
// shows a row. The view owns it, shows it while the document's filter bar is on, and
// refills its list whenever FilterApplied is emitted.
class CFilterBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kControlId = 101;
    // The item data of "No Filtering"; every other entry carries its filter's index.
    static constexpr int kNoFilteringData = -1;

    // `pipe` picks the pipe view's filters instead of the folder view's; the description of
    // an applied filter goes to the frame's status pane.
    CFilterBox(bool pipe, IExplorerFrame& frame, QWidget* parent = nullptr);

    bool Pipe() const { return pipe_; }

    // Refills the entries: "No Filtering", then one per stored filter, and selects
    // "No Filtering". The rules in force are not touched.
    void ReadFilterNames();
    // Applies the selected filter: reads its rules and shows its description, then emits
    // FilterApplied so that the view refills its list.
    void FilterTable();
    // The user picked an entry.
    void OnSelchangeFilterCombo();

    // Whether the list shows a row: always while the filter bar is off or "No Filtering"
    // is selected, otherwise when the row satisfies every rule of the applied filter.
    bool RowPasses(bool filterBarOn, const QStringList& headers,
                   const CellTextGetter& cellText) const;
    // The applied filter made ready for a whole list; nothing while every row passes.
    std::optional<RowFilter> ActiveFilter(bool filterBarOn, const QStringList& headers) const;

    // The rules of the applied filter; empty when none is applied.
    const std::vector<FilterRule>& Rules() const { return rules_; }

signals:
    void FilterApplied();

private:
    void ApplySelection();

    bool pipe_;
    IExplorerFrame& frame_;
    std::vector<FilterRule> rules_;
};
