// The least a Qt program does to show a window: an empty QMainWindow, ended right after
// its first paint. startup_bench measures the Explorer's start-up against it.

#include "bench/first_paint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    new bench::QuitAfterFirstPaint(window, [] { return true; });
    return application.exec();
}
