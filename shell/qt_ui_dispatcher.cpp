#include "shell/qt_ui_dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

void QtUiDispatcher::Post(std::function<void()> work) {
    // The application object lives on the user-interface thread, so a queued call on it
    // runs there; once the application is gone there is nobody left to tell.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
    }
}
