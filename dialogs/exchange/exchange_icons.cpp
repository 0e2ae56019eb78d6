/*
 * Paints the exchange windows' icons with QPainter through icon_drawing::Draw, using shapes placed
 * within coordinates 0 to 16. Each icon list is paired with a base-class table: index 0 is the
 * default, and index i + 1 belongs to base i, which is what CClassIconChooser returns. A base
 * added to a table therefore needs an icon at the matching position in its list.
 */
#include "dialogs/exchange/exchange_icons.h"

#include "controls/icon_drawing.h"

#include <QPainter>
#include <QPainterPath>

namespace exchange_icons {
namespace {

using icon_drawing::Draw;
using icon_drawing::Outline;

// A sheet of paper with a folded corner.
void Page(QPainter& p, const QColor& paper) {
    QPainterPath path;
    // The half-unit offsets put lines on pixel centres when one unit is one pixel.
    path.moveTo(2.5, 0.5);
    path.lineTo(10.5, 0.5);
    path.lineTo(13.5, 3.5);
    path.lineTo(13.5, 15.5);
    path.lineTo(2.5, 15.5);
    path.closeSubpath();
    p.setPen(Outline(QColor(130, 130, 130)));
    p.setBrush(paper);
    p.drawPath(path);
    // The fold line runs down from the top edge and across to the right edge, marking off the cut
    // corner.
    p.drawPolyline(QPolygonF({{10.5, 0.5}, {10.5, 3.5}, {13.5, 3.5}}));
}

void DatasheetLines(QPainter& p) {
    p.setPen(QPen(QColor(60, 110, 60), 1));
    for (double y : {5.5, 8.5, 11.5}) {
        p.drawLine(QPointF(4, y), QPointF(7, y));
        p.drawLine(QPointF(8, y), QPointF(12, y));
    }
}

// Two units joined by a stream: the process flow diagram.
void FlowSketch(QPainter& p) {
    p.setPen(QPen(QColor(40, 80, 160), 1));
    p.setBrush(QColor(150, 190, 240));
    p.drawEllipse(QRectF(3.5, 5.5, 4, 4));
    p.drawRect(QRectF(9.5, 9.5, 3, 4));
    p.drawPolyline(QPolygonF({{7.5, 7.5}, {11, 7.5}, {11, 9.5}}));
}

// A line with a valve: the P&ID.
void ValveSketch(QPainter& p) {
    p.setPen(QPen(QColor(160, 50, 40), 1));
    p.drawLine(QPointF(3.5, 9), QPointF(12.5, 9));
    p.setBrush(QColor(240, 150, 130));
    p.drawPolygon(QPolygonF({{5.5, 6.5}, {8, 9}, {5.5, 11.5}}));
    p.drawPolygon(QPolygonF({{10.5, 6.5}, {8, 9}, {10.5, 11.5}}));
}

// Boxes joined by lines: any diagram.
void DiagramSketch(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(200, 200, 230));
    p.drawRect(QRectF(4, 5, 3, 3));
    p.drawRect(QRectF(9, 10, 3, 3));
    p.drawPolyline(QPolygonF({{7, 6.5}, {10.5, 6.5}, {10.5, 10}}));
}

// A centrifugal pump: casing, outlet and base.
void Pump(QPainter& p) {
    p.setPen(Outline(QColor(90, 150, 90)));
    p.setBrush(QColor(140, 200, 140));
    p.drawRect(QRectF(8.5, 2.5, 3, 4));
    p.drawEllipse(QRectF(2.5, 3.5, 10, 10));
    p.setBrush(QColor(100, 100, 100));
    p.drawRect(QRectF(1.5, 13.5, 13, 2));
}

void Datasheet(QPainter& p) {
    Page(p, QColor(240, 250, 235));
    DatasheetLines(p);
}

// A page with a sketch on it.
QIcon Drawn(void (*sketch)(QPainter&)) {
    return Draw([sketch](QPainter& p) {
        Page(p, Qt::white);
        // A null sketch leaves a plain white page, which is the summaries' default icon.
        if (sketch) {
            sketch(p);
        }
    });
}

} // namespace

std::vector<std::string> SummaryBases() {
    // Order fixes the icon numbers: Datasheet is 1, PFD 2 and PPID 3, matching SummaryIcons.
    return {"Datasheet", "PFD", "PPID"};
}

QList<QIcon> SummaryIcons() {
    // The default plain page comes first, then the datasheet, flow and valve icons, one for each
    // entry of SummaryBases.
    return {Drawn(nullptr), Draw(Datasheet), Drawn(FlowSketch), Drawn(ValveSketch)};
}

std::vector<std::string> CorrelationBases() {
    return {"ProcessPlantEquipment", "Datasheet", "Diagram"};
}

QList<QIcon> CorrelationIcons() {
    // The cube is the default, followed by the pump, datasheet and diagram icons for the three
    // correlation bases.
    return {Draw(icon_drawing::BlueCube), Draw(Pump), Draw(Datasheet), Drawn(DiagramSketch)};
}

} // namespace exchange_icons
