#pragma once

#include <QIcon>
#include <functional>

class QColor;
class QPainter;
class QPen;

// The small drawn icons of the views and dialogs: each is drawn on a 16-unit grid at 16 and
// 32 pixels, so it stays sharp on ordinary and high-density screens. The kind icons, the
// attribute row images and the component icons share these pieces.
namespace icon_drawing {

using Drawing = std::function<void(QPainter&)>;

QIcon Draw(const Drawing& drawing);
// The outline of a shape filled with `colour`.
QPen Outline(const QColor& colour);
// An object: a cube with its three visible faces.
void Cube(QPainter& p, const QColor& top, const QColor& left, const QColor& right);
void BlueCube(QPainter& p);
// A table: a grid under a header row.
void Table(QPainter& p);

} // namespace icon_drawing
