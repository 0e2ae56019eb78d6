/*
 * Times how a tree list copes with 100,000 top-level rows while inserting, scrolling from bottom
 * to top and sorting twice, and prints the times instead of asserting them. Each timer.restart()
 * returns the time since the last start, so each phase is measured on its own. The final checks
 * only confirm that every row is still there and where the end values landed.
 */
#include "tree_list_fixture.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

namespace {

// 100,000 top-level rows must not freeze the window. Times are printed, not asserted:
// the machine decides them.
TEST_F(TreeListTest, HundredThousandRowsInsertScrollAndSort) {
    constexpr int kRows = 100000;
    std::vector<TreeRowContent> rows;
    rows.reserve(kRows);
    // Column 1 holds kRows - row, so row 0 shows "100000" and the last row shows "1".
    for (int row = 0; row < kRows; ++row) {
        // Values in reverse so the sort has to move every row.
        rows.push_back({QString("Object %1").arg(row),
                        {"", QString::number(kRows - row)},
                        0,
                        static_cast<std::uint32_t>(row)});
    }
    QElapsedTimer timer;
    timer.start();
    list->InsertItems(std::move(rows));
    // Handles the events the insertion queued, so their cost is counted in insertMs.
    QApplication::processEvents();
    const qint64 insertMs = timer.restart();

    // repaint() paints at once, so jumping to the bottom and back to the top forces two full page
    // paints inside scrollMs.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    list->viewport()->repaint();
    list->scrollToTop();
    list->viewport()->repaint();
    const qint64 scrollMs = timer.restart();

    list->SortItems(2);
    QApplication::processEvents();
    const qint64 sortMs = timer.restart();
    list->SortItems(2);
    // No processEvents after the second sort, so only the call itself is timed.
    const qint64 resortMs = timer.restart();

    std::printf("100000 rows: insert %lld ms, scroll %lld ms, sort %lld ms, reverse sort %lld ms\n",
                static_cast<long long>(insertMs), static_cast<long long>(scrollMs),
                static_cast<long long>(sortMs), static_cast<long long>(resortMs));

    ASSERT_EQ(list->RowCount(), kRows);
    // After the two sorts, row 0 holds "100000" and the last row holds "1", which is the same
    // order the rows were inserted in.
    EXPECT_EQ(list->ItemAt(0)->String(1), QString::number(kRows));
    EXPECT_EQ(list->ItemAt(kRows - 1)->String(1), "1");
}

} // namespace
