#include "dialogs/common/dialog_units.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

QSize DialogUnitsToPixels(const QWidget& dialog, int width, int height) {
    const QFontMetrics metrics(dialog.font());
    return QSize(width * metrics.averageCharWidth() / 4, height * metrics.height() / 8);
}

void FitToLayoutAndTitle(QWidget& dialog) {
    // Window managers draw titles in bold; beside the text the title bar holds the window's
    // icon, three buttons and their spacing.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int titleWidth = metrics.horizontalAdvance(dialog.windowTitle()) + 10 * metrics.height();
    const QSize hint = dialog.sizeHint();
    dialog.resize(std::max(hint.width(), titleWidth), hint.height());
}
