#include "dialogs/reference/remove_rename_dlg.h"
#include "dialogs/reference/remove_replace_dlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The window manager cuts a title wider than the frame ("Choose Remov... For Option HO"):
// each choice dialog is wide enough for its title and the title bar's buttons.
TEST(ChoiceDialogWidth, TheWholeTitleFits) {
    const std::function<std::unique_ptr<QDialog>()> dialogs[] = {
        [] {
            return std::make_unique<CRemoveReplaceDlg>("HO", std::vector<std::string>{"P", "W"});
        },
        [] {
            return std::make_unique<CRemoveRenameDlg>("Acid Gas",
                                                      [](const std::string&) { return false; });
        },
    };
    const QFontMetrics metrics(QApplication::font());
    for (const auto& make : dialogs) {
        std::unique_ptr<QDialog> dialog = make();
        const int title = metrics.horizontalAdvance(dialog->windowTitle());
        EXPECT_GE(dialog->width(), title + 3 * metrics.height())
            << dialog->windowTitle().toStdString();
    }
}

} // namespace
