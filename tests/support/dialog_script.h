#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace test_support {

// Stands in for the user at a modal dialog: once a dialog of the type shows (it is the
// active modal widget), the script runs on it. A script that leaves the dialog open is a
// test failure, and the dialog is cancelled so that the test goes on.
template <class Dialog = QDialog, class Script>
void OnNextDialog(Script&& user) {
    std::function<void(Dialog&)> script(std::forward<Script>(user));
    auto attempts = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [script, attempts, poll] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++*attempts > 500) {
                ADD_FAILURE() << "No dialog was shown";
                *poll = nullptr;
                return;
            }
            QTimer::singleShot(10, *poll);
            return;
        }
        QPointer<Dialog> watched(dialog);
        script(*dialog);
        QTimer::singleShot(3000, [watched] {
            if (watched && watched->isVisible()) {
                ADD_FAILURE() << "The script left the dialog open";
                watched->reject();
            }
        });
        *poll = nullptr; // breaks the cycle of the shared pointers
    };
    QTimer::singleShot(0, *poll);
}

} // namespace test_support
