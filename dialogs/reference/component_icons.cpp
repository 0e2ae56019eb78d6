/*
 * Builds each icon by passing a drawing function to icon_drawing::Draw. The functions are composed
 * from a few shapes: a vessel, a tag, a plus and an arrow. Coordinates stay between 0 and 16 on
 * both axes.
 */
#include "dialogs/reference/component_icons.h"

#include "controls/icon_drawing.h"

#include <QPainter>
#include <QPainterPath>

namespace component_icons {
namespace {

using icon_drawing::Draw;

// A unit operation: a vessel, a rounded column.
void Vessel(QPainter& p, const QRectF& box) {
    p.setPen(QPen(QColor(40, 70, 120), 1));
    p.setBrush(QColor(110, 160, 220));
    // A corner radius of half the width rounds each end fully: a width of 7 gives a radius of 3.5.
    p.drawRoundedRect(box, box.width() / 2, box.width() / 2);
}

// A display component: a label tag.
void Tag(QPainter& p, const QRectF& box) {
    // A pentagon whose right side comes to a point 3 units deep, at the box's vertical centre.
    QPainterPath path;
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right() - 3, box.top());
    path.lineTo(box.right(), box.center().y());
    path.lineTo(box.right() - 3, box.bottom());
    path.lineTo(box.left(), box.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(120, 80, 20), 1));
    p.setBrush(QColor(240, 190, 90));
    p.drawPath(path);
}

// Fixed in the lower right around (12, 12), so the Create icons draw their shape smaller and
// further up-left to leave it room.
void Plus(QPainter& p) {
    p.setPen(QPen(QColor(20, 130, 40), 2));
    p.drawLine(QPointF(12, 9), QPointF(12, 15));
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
}

// Crosses the gap between Mapping's vessel, which ends at x 6, and its tag, which starts at x 10,
// pointing right.
void Arrow(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 1.5));
    p.drawLine(QPointF(6, 8), QPointF(10, 8));
    p.drawLine(QPointF(8.5, 6.5), QPointF(10, 8));
    p.drawLine(QPointF(8.5, 9.5), QPointF(10, 8));
}

void Mapping(QPainter& p) {
    Vessel(p, QRectF(1, 3, 5, 10));
    Tag(p, QRectF(10, 5, 5, 6));
}

} // namespace

QIcon UOComponent() {
    return Draw([](QPainter& p) { Vessel(p, QRectF(4.5, 1.5, 7, 13)); });
}

QIcon DisplayComponent() {
    return Draw([](QPainter& p) { Tag(p, QRectF(1.5, 4.5, 13, 7)); });
}

QIcon CreateUOComponent() {
    return Draw([](QPainter& p) {
        Vessel(p, QRectF(2.5, 0.5, 6, 12));
        Plus(p);
    });
}

QIcon CreateDisplayComponent() {
    return Draw([](QPainter& p) {
        Tag(p, QRectF(0.5, 2.5, 11, 6));
        Plus(p);
    });
}

QIcon CreateMapping() {
    return Draw([](QPainter& p) {
        Mapping(p);
        Arrow(p, QColor(20, 130, 40));
    });
}

QIcon RemoveMapping() {
    return Draw([](QPainter& p) {
        Mapping(p);
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
}

QIcon AutoMap() {
    return Draw([](QPainter& p) {
        Mapping(p);
        Arrow(p, QColor(20, 130, 40));
        // A small cross above the arrow, centred at (8, 2).
        p.setPen(QPen(QColor(200, 150, 0), 1));
        p.drawLine(QPointF(8, 0.5), QPointF(8, 3.5));
        p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
    });
}

QIcon SumComponents() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 40), 2));
        // Five points trace a Σ from the top right to the bottom right.
        p.drawPolyline(QPolygonF{QPointF(12, 3), QPointF(4, 3), QPointF(9, 8), QPointF(4, 13),
                                 QPointF(12, 13)});
    });
}

} // namespace component_icons
