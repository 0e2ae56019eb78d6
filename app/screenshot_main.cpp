// Starts the Explorer, drives it to a named state and saves a picture of its window:
//   explorer_screenshot FILE.png SCENARIO [EXPLORER ARGUMENTS...]
#include "app/explorer_main.h"
#include "app/screenshot.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE.png SCENARIO [EXPLORER ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString scenario = QString::fromLocal8Bit(argv[2]);
    // The Explorer sees its own arguments only, after the program's name.
    argv[2] = argv[0];
    return RunExplorer(argc - 2, argv + 2,
                       [&](CMainFrame& frame) { TakeScreenshotLater(frame, scenario, file); });
}
