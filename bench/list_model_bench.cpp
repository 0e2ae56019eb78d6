// Measures the object list with the rows of a large folder: filling CVXFolderListCtrl
// against a QStandardItemModel with a preset row count filled with the same cell texts,
// sorting by a text column and by the OID column against a plain std::sort of the same
// texts, and a client-side filter of two rules against a plain loop over the same texts.
// All warm: two runs before the measured ones.
//   list_model_bench [--objects N] [FILE]
// Without FILE a workspace of N objects (100000) with half of them in one folder is
// generated first. Settings go to a scratch file, never the user's.

#include "bench/bench_support.h"
#include "platform/process_memory.h"
#include "tests/support/temp_dir.h"
#include "views/folder/columns/column_store.h"
#include "views/folder/list/folder_contents_reader.h"
#include "views/folder/list/folder_list_ctrl.h"
#include "views/folder/row_filters/filter_rule.h"
#include "workspace_server/services/folders/embedded_folder_services.h"

#include <QApplication>
#include <QStandardItemModel>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using bench::Clock;
using bench::Milliseconds;
using bench::Report;

namespace {

// Each call of Time runs its work kWarmUps + kRuns = 9 times and keeps only the last 7 times.
constexpr int kWarmUps = 2;
constexpr int kRuns = 7;
// Column indexes handed to RowCellText and SortItems; MeasureFilter reads column 0 as the Name
// texts.
constexpr int kClassColumn = 1;
constexpr int kOidColumn = 2;

// Times of `work` after the warm-ups; `prepare` runs untimed before each.
std::vector<double> Time(const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < kWarmUps + kRuns; ++run) {
        prepare();
        const auto start = Clock::now();
        work();
        // Runs 0 and 1 are warm-ups and are left out, so runs 2 to 8 give the 7 returned times, in
        // run order and unsorted.
        if (run >= kWarmUps) {
            times.push_back(Milliseconds(Clock::now() - start));
        }
    }
    return times;
}

std::vector<FolderRow> ReadRows(const bench::LargestFolder& folder, const std::string& request) {
    std::string reply;
    workspace_server::EmbeddedFolderServices services;
    if (Failed(services.GetFolderContents(folder.workspace, folder.oid, request, "", reply))) {
        std::fprintf(stderr, "GetFolderContents failed\n");
        std::exit(1);
    }
    // The reader's predicate answers false for every class name; only the rows are kept from what
    // Read returns.
    return CFolderContentsReader([](const std::string&) { return false; }).Read(reply).rows;
}

std::vector<QString> ColumnTexts(const std::vector<FolderRow>& rows, int column) {
    std::vector<QString> texts;
    // One text per row, in row order, so texts[i] belongs to rows[i], which the plain filter loop
    // relies on when it pairs classes[i] with names[i].
    texts.reserve(rows.size());
    for (const FolderRow& row : rows) {
        texts.push_back(CVXFolderListCtrl::RowCellText(row, column));
    }
    return texts;
}

void MeasureFill(CVXFolderListCtrl& list, const std::vector<FolderRow>& rows) {
    // The untimed prepare empties the list, so each measured fill starts from an empty list.
    std::vector<double> ours = Time([&] { list.Clear(); }, [&] { list.FillFromRows(rows); });
    std::unique_ptr<QStandardItemModel> model;
    // The standard model gets one column fewer than ColumnCount(), the same figure main prints as
    // the row's column count.
    const int columns = list.ColumnCount() - 1;
    std::vector<double> standard =
        Time([&] { model.reset(); },
             [&] {
                 // Building the model is inside the timed work, so its allocation counts; the
                 // previous model is freed by the untimed prepare.
                 model =
                     std::make_unique<QStandardItemModel>(static_cast<int>(rows.size()), columns);
                 for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
                     for (int column = 0; column < columns; ++column) {
                         model->setItem(row, column,
                                        new QStandardItem(CVXFolderListCtrl::RowCellText(
                                            rows[static_cast<std::size_t>(row)], column)));
                     }
                 }
             });
    model.reset();
    Report("list: FillFromRows", ours);
    Report("QStandardItemModel, preset rows, same texts", standard);
    // Standard time over ours: for example, 50 ms against 8 ms gives 6.25, which passes ">= 5".
    const double speedUp = bench::Median(standard) / bench::Median(ours);
    bench::Summary("P2", "list fill: QStandardItemModel / FillFromRows (warm)",
                   bench::Ratio(speedUp), ">= 5", speedUp >= 5);
}

void MeasureSort(CVXFolderListCtrl& list, const std::vector<FolderRow>& rows, int column,
                 const char* what) {
    // The list is filled once, untimed; prepare does nothing, so every sort after the first starts
    // from the order the previous run left.
    list.FillFromRows(rows);
    std::vector<double> ours = Time([] {}, [&] { list.SortItems(column); });
    const std::vector<QString> texts = ColumnTexts(rows, column);
    std::vector<QString> sorted;
    std::vector<double> plain =
        Time([&] { sorted = texts; }, [&] { std::sort(sorted.begin(), sorted.end()); });
    Report((std::string("list: sort by ") + what).c_str(), ours);
    Report("  plain std::sort of the same texts", plain);
    // Ours over plain, so here lower is better, unlike the fill's ratio.
    const double ratio = bench::Median(ours) / bench::Median(plain);
    bench::Summary("P2", (std::string("sort by ") + what + " / plain std::sort").c_str(),
                   bench::Ratio(ratio), "<= 2", ratio <= 2);
}

// Class contains "pump" and Name contains "1": the rows the folder view's filter shows.
void MeasureFilter(CVXFolderListCtrl& list, const std::vector<FolderRow>& rows) {
    QStringList headers;
    // Headers are taken for all ColumnCount() columns, not ColumnCount() - 1 as in the fill.
    for (int column = 0; column < list.ColumnCount(); ++column) {
        headers << list.HeaderText(column);
    }
    const std::vector<FilterRule> rules = {{"Class", rule_types::kContains, "pump"},
                                           {"Name", rule_types::kContains, "1"}};
    std::size_t passed = 0;
    std::vector<double> ours =
        Time([&] { passed = 0; },
             [&] {
                 // The filter is built inside the timed work, so its construction counts in each
                 // run.
                 const RowFilter filter(headers, rules);
                 for (const FolderRow& row : rows) {
                     // PassesRow's bool adds 0 or 1, so passed counts the rows shown.
                     passed += filter.PassesRow([&row](int column) -> const QString& {
                         return CVXFolderListCtrl::RowCellText(row, column);
                     });
                 }
             });
    // The texts are gathered before timing, so the plain loop measures only the two comparisons.
    const std::vector<QString> classes = ColumnTexts(rows, kClassColumn);
    const std::vector<QString> names = ColumnTexts(rows, 0);
    std::size_t plainPassed = 0;
    std::vector<double> plain =
        Time([&] { plainPassed = 0; },
             [&] {
                 for (std::size_t i = 0; i < classes.size(); ++i) {
                     // Case-insensitive, and && skips the name test for rows whose class fails.
                     plainPassed += classes[i].contains(u"pump", Qt::CaseInsensitive) &&
                                    names[i].contains(u"1", Qt::CaseInsensitive);
                 }
             });
    // Both counts are printed so that a difference between the filter and the plain loop shows.
    std::printf("filter: %zu of %zu rows pass (plain loop: %zu)\n", passed, rows.size(),
                plainPassed);
    Report("list: filter of two rules", ours);
    Report("  plain loop over the same texts", plain);
    const double ratio = bench::Median(ours) / bench::Median(plain);
    bench::Summary("P2", "filter of two rules / plain loop", bench::Ratio(ratio), "<= 2",
                   ratio <= 2);
    // Filling with a row predicate is reported alone, with no target and no summary line.
    std::vector<double> refill =
        Time([&] { list.Clear(); },
             [&] {
                 const RowFilter filter(headers, rules);
                 list.FillFromRows(rows, [&](const FolderRow& row) {
                     return filter.PassesRow([&row](int column) -> const QString& {
                         return CVXFolderListCtrl::RowCellText(row, column);
                     });
                 });
             });
    Report("list: fill through the filter", refill);
}

} // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemory();
    // The last argument 0 keeps an existing QT_QPA_PLATFORM; it must be set before QApplication is
    // built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::optional<bench::FolderArguments> arguments = bench::ReadFolderArguments(argc, argv);
    if (!arguments) {
        return 2;
    }
    test_support::TempDir scratch;
    // Settings are redirected before QApplication and before any column is read or saved.
    bench::UseScratchSettings(scratch);
    QApplication application(argc, argv);
    std::optional<bench::LargestFolder> folder =
        bench::OpenLargestFolder(arguments->file, scratch, arguments->objects);
    if (!folder) {
        return 1;
    }
    CVXFolderListCtrl list;
    list.resize(800, 600);
    list.show();
    // The columns are populated before ColumnRequest is read; the rows are then read once and
    // shared by every measurement.
    list.PopulateColumns();
    const std::vector<FolderRow> rows = ReadRows(*folder, list.ColumnRequest());
    std::printf("%zu rows of %d columns\n", rows.size(), list.ColumnCount() - 1);
    MeasureFill(list, rows);
    // MeasureSort fills the list itself, so the order of these calls does not depend on what
    // MeasureFill left.
    MeasureSort(list, rows, kClassColumn, "a text column (Class)");
    MeasureSort(list, rows, kOidColumn, "the OID column");
    MeasureFilter(list, rows);
    return 0;
}
