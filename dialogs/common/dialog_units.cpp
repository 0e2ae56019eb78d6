#include "dialogs/common/dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

QSize DialogUnitsToPixels(const QWidget& dialog, int width, int height) {
    const QFontMetrics metrics(dialog.font());
    return QSize(width * metrics.averageCharWidth() / 4, height * metrics.height() / 8);
}
