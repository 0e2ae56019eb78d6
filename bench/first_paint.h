#pragma once

// Ends a start-up program at the first paint of its main window, so that the start-up
// benchmark can time it as a whole process, from spawn to exit.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <utility>

namespace bench {

// Quits the application once the first paint of the window that finds `ready` is done;
// exits with 1 when no such paint comes within the time limit, so that a start-up held
// up (by a message box, say) fails instead of hanging the benchmark.
class QuitAfterFirstPaint : public QObject {
public:
    static constexpr int kTimeLimitMs = 60000;

    QuitAfterFirstPaint(QWidget& window, std::function<bool()> ready)
        : QObject(&window), ready_(std::move(ready)) {
        window.installEventFilter(this);
        QTimer::singleShot(kTimeLimitMs, this, [] {
            std::fprintf(stderr, "no first paint within %d ms\n", kTimeLimitMs);
            QCoreApplication::exit(1);
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && ready_()) {
            watched->removeEventFilter(this);
            // Queued: the children are painted and the window flushed before it runs.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<bool()> ready_;
};

} // namespace bench
