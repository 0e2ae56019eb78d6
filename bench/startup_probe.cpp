// The Explorer's start-up, ended right after the first paint of its main window with the
// folder tree filled: build/bin/explorer's start-up (the same RunExplorer, registration and
// main frame), for startup_bench to time as a whole process.
//   startup_probe [EXPLORER ARGUMENTS...]

#include "app/explorer_main.h"
#include "bench/first_paint.h"
#include "platform/process_memory.h"
#include "shell/main_frame.h"
#include "views/folder/tree/folder_bar.h"
#include "views/folder/tree/folder_tree.h"

namespace {

// The workspace's root shows in the tree with its folders below it.
bool FolderTreeFilled(CMainFrame& frame) {
    const QAbstractItemModel* model = frame.FolderBar().Tree().model();
    return model && model->rowCount(model->index(0, 0)) > 0;
}

} // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemory(); // as the Explorer's own start-up does
    return RunExplorer(argc, argv, [](CMainFrame& frame) {
        new bench::QuitAfterFirstPaint(frame, [&frame] { return FolderTreeFilled(frame); });
    });
}
