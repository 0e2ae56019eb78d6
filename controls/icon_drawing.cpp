/*
 * Renders icons from drawing callbacks and supplies shared shapes for them. Draw runs a callback
 * twice, into transparent 16- and 32-pixel pixmaps, scaling the painter so that the callback
 * always draws in 16-unit coordinates. The shape helpers below draw in those units.
 */
#include "controls/icon_drawing.h"

#include <QPainter>
#include <QPixmap>

namespace icon_drawing {

QIcon Draw(const Drawing& drawing) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // At 32 pixels the scale is 2, so the point (8, 1.5) lands at (16, 3).
        painter.scale(size / 16.0, size / 16.0);
        drawing(painter);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen Outline(const QColor& colour) {
    QPen pen(colour.darker(170), 1.0);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The top face is a diamond; the left and right faces hang from its two lower edges down to y
// 14.5, all outlined with the left face's darkened colour.
void Cube(QPainter& p, const QColor& top, const QColor& left, const QColor& right) {
    p.setPen(Outline(left));
    p.setBrush(top);
    p.drawPolygon(QPolygonF({{8, 1.5}, {14.5, 4.5}, {8, 7.5}, {1.5, 4.5}}));
    p.setBrush(left);
    p.drawPolygon(QPolygonF({{1.5, 4.5}, {8, 7.5}, {8, 14.5}, {1.5, 11.5}}));
    p.setBrush(right);
    p.drawPolygon(QPolygonF({{8, 7.5}, {14.5, 4.5}, {14.5, 11.5}, {8, 14.5}}));
}

void BlueCube(QPainter& p) {
    Cube(p, QColor(120, 170, 230), QColor(70, 120, 190), QColor(40, 90, 160));
}

void Table(QPainter& p) {
    p.setPen(Outline(QColor(110, 110, 110)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(170, 190, 220));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(QPen(QColor(140, 140, 140), 0.8));
    p.drawLine(QPointF(6, 5.5), QPointF(6, 13.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(10.5, 13.5));
    p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
}

} // namespace icon_drawing
