// Times a tree list with many top-level rows: bulk insert, painting after scrolling to
// the end and back, and sorting by a number column and a text column in both directions.
//   tree_list_bench [ROWS]   (default 100000; runs offscreen unless QT_QPA_PLATFORM is set)

#include "controls/tree_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

void Report(const char* step, const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    std::printf("%-28s %8.1f ms\n", step, static_cast<double>(timer.nsecsElapsed()) / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;

    CTreeList list;
    list.resize(1000, 700);
    list.InsertColumn(0, "Name", 200);
    list.InsertColumn(1, "Number", 100);
    list.InsertColumn(2, "Description", 300);
    list.InsertColumn(3, "", 0);
    list.show();

    std::vector<TreeRowContent> contents;
    contents.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const int scrambled = static_cast<int>((row * 7919LL) % rows);
        contents.push_back({QString("Object %1").arg(scrambled),
                            {QString::number(scrambled), QString("Pump P-%1").arg(row % 977)},
                            0,
                            static_cast<std::uint32_t>(row)});
    }
    std::printf("%d top-level rows\n", rows);
    Report("insert", [&] { list.InsertItems(std::move(contents)); });
    Report("scroll to end and back", [&] {
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        list.viewport()->repaint();
        list.scrollToTop();
        list.viewport()->repaint();
    });
    Report("sort numbers ascending", [&] { list.SortItems(1); });
    Report("sort numbers descending", [&] { list.SortItems(1); });
    Report("sort texts ascending", [&] { list.SortItems(2); });
    Report("sort texts descending", [&] { list.SortItems(2); });
    Report("delete all", [&] { list.DeleteAllItems(); });
    return 0;
}
