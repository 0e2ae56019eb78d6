#include "app/screenshot.h"

#include "shell/main_frame.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

void TakeScreenshotLater(CMainFrame& frame, const QString& scenario, const QString& file) {
    QTimer::singleShot(800, &frame, [&frame, scenario] {
        if (scenario == "views") {
            frame.OpenView(kFolderViewKind, 0);
            frame.OpenView(kFilterViewKind, 0);
        }
        frame.UpdateIdleState();
    });
    QTimer::singleShot(2000, &frame, [&frame, file] {
        QPixmap picture = frame.grab();
        if (!picture.save(file, "PNG")) {
            std::fprintf(stderr, "Could not save the screenshot to %s\n", qPrintable(file));
            QApplication::exit(1);
            return;
        }
        QApplication::quit();
    });
}
