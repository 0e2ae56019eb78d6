#pragma once

#include <QSize>

class QWidget;

// Dialog units as dialog templates give sizes: a horizontal unit is a quarter of the
// dialog font's average character width, a vertical unit an eighth of its height.
QSize DialogUnitsToPixels(const QWidget& dialog, int width, int height);

// Sizes the dialog to its layout, but wide enough to show its whole title: the window
// manager cuts a long title ("... For Option HO") to fit the frame otherwise.
void FitToLayoutAndTitle(QWidget& dialog);
