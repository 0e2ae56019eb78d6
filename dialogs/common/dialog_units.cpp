#include "dialogs/common/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

QSize DialogUnitsToPixels(const QWidget& dialog, int width, int height) {
    const QFontMetrics metrics(dialog.font());
    return QSize(width * metrics.averageCharWidth() / 4, height * metrics.height() / 8);
}

void FitToLayoutAndTitle(QWidget& dialog) {
    const QFontMetrics metrics(QApplication::font());
    // Beside the text, the title bar holds the window's icon and three buttons.
    const int titleWidth = metrics.horizontalAdvance(dialog.windowTitle()) + 8 * metrics.height();
    const QSize hint = dialog.sizeHint();
    dialog.resize(std::max(hint.width(), titleWidth), hint.height());
}
