/*
 * Paints the shared icons in code with QPainter through icon_drawing::Draw and builds them once
 * into a list whose order is the header's index scheme. It also maps a folder's class to a closed
 * and open index pair. Folder is the base shape that the badged folders mark, and Sheet is the
 * dog-eared page under the diagram, datasheet and file icons. At guards the index, and
 * FolderImages relies on each kind's open image directly following its closed one.
 */
#include "views/common/kind_icons.h"

#include "controls/icon_drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace kind_icons {
namespace {

using icon_drawing::Draw;
using icon_drawing::Drawing;
using icon_drawing::Outline;

// The back panel and tab are drawn in darker(115) of the colour, then the front in the colour
// itself. The front is a slanted quadrilateral reaching x 15 when open and an upright rectangle
// when closed.
void Folder(QPainter& p, const QColor& colour, bool open) {
    p.setPen(Outline(colour));
    p.setBrush(colour.darker(115));
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 1, 1);
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    p.setBrush(colour);
    if (open) {
        QPolygonF front({{3.5, 6.5}, {15.0, 6.5}, {13.0, 13.5}, {1.5, 13.5}});
        p.drawPolygon(front);
    } else {
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 8), 1, 1);
    }
}

// A folder with a badge that tells its kind.
void BadgedFolder(QPainter& p, const QColor& colour, bool open, const Drawing& badge) {
    Folder(p, colour, open);
    // The badge is painted after the folder, so it lies on top of the front panel.
    badge(p);
}

void Sheet(QPainter& p, const QColor& paper) {
    p.setPen(Outline(QColor(120, 120, 120)));
    p.setBrush(paper);
    QPolygonF page({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}});
    p.drawPolygon(page);
    // Draws the fold of the cut corner inside the page outline, between (10.5, 1.5) and (13.5,
    // 4.5).
    p.drawPolyline(QPolygonF({{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}));
}

QIcon FolderIcon(bool open) {
    return Draw([open](QPainter& p) { Folder(p, QColor(240, 196, 80), open); });
}

QIcon TemplateContainerIcon(bool open) {
    return Draw([open](QPainter& p) {
        BadgedFolder(p, QColor(170, 200, 235), open, [](QPainter& q) {
            // A dashed, unfilled square sets this apart from the container, which fills a square
            // in the same place.
            q.setPen(QPen(QColor(40, 80, 150), 1.2, Qt::DashLine));
            q.setBrush(Qt::NoBrush);
            q.drawRect(QRectF(5.5, 7.5, 5, 4));
        });
    });
}

QIcon ContainerIcon(bool open) {
    return Draw([open](QPainter& p) {
        BadgedFolder(p, QColor(140, 200, 140), open, [](QPainter& q) {
            q.setPen(Outline(QColor(60, 140, 60)));
            q.setBrush(QColor(60, 140, 60));
            q.drawRect(QRectF(5.5, 7.5, 5, 4));
        });
    });
}

QIcon DocumentFolderIcon(bool open) {
    return Draw([open](QPainter& p) {
        BadgedFolder(p, QColor(240, 196, 80), open, [](QPainter& q) {
            q.setPen(Outline(QColor(150, 150, 150)));
            q.setBrush(Qt::white);
            q.drawRect(QRectF(6.5, 6.5, 5, 6));
            q.setPen(QPen(QColor(90, 90, 90), 0.8));
            q.drawLine(QPointF(7.5, 8.5), QPointF(10.5, 8.5));
            q.drawLine(QPointF(7.5, 10.5), QPointF(10.5, 10.5));
        });
    });
}

QIcon ObjectIcon() {
    return Draw(icon_drawing::BlueCube);
}

QIcon DiagramIcon() {
    return Draw([](QPainter& p) {
        Sheet(p, Qt::white);
        p.setPen(QPen(QColor(30, 90, 170), 1.0));
        p.setBrush(QColor(200, 220, 245));
        p.drawEllipse(QPointF(6.5, 8), 1.8, 1.8);
        p.drawRect(QRectF(9, 9.5, 3, 3));
        p.drawLine(QPointF(8.3, 8), QPointF(10.5, 8));
        p.drawLine(QPointF(10.5, 8), QPointF(10.5, 9.5));
    });
}

QIcon DatasheetIcon() {
    return Draw([](QPainter& p) {
        Sheet(p, Qt::white);
        p.setPen(QPen(QColor(60, 130, 60), 0.9));
        for (double y : {6.5, 8.5, 10.5, 12.5}) {
            p.drawLine(QPointF(5, y), QPointF(12, y));
        }
        p.drawLine(QPointF(8.5, 6.5), QPointF(8.5, 12.5));
    });
}

QIcon FileIcon() {
    return Draw([](QPainter& p) {
        Sheet(p, QColor(250, 250, 250));
        p.setPen(QPen(QColor(130, 130, 130), 0.8));
        for (double y : {7.0, 9.0, 11.0}) {
            p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
        }
    });
}

// The file with a red tick: someone holds a working copy of it.
QIcon CheckedOutFileIcon() {
    return Draw([](QPainter& p) {
        Sheet(p, QColor(250, 250, 250));
        p.setPen(QPen(QColor(130, 130, 130), 0.8));
        // Only one text line is drawn, at the top, leaving room for the tick below.
        p.drawLine(QPointF(5.5, 5.0), QPointF(11.5, 5.0));
        QPen tick(QColor(200, 30, 30), 2.0);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        p.setPen(tick);
        p.drawPolyline(QPolygonF({{5.0, 10.0}, {7.5, 12.5}, {12.5, 6.5}}));
    });
}

QIcon BridgeIcon() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(QColor(120, 70, 30), 1.4));
        p.setBrush(Qt::NoBrush);
        QPainterPath arch;
        arch.moveTo(1.5, 11.5);
        arch.quadTo(8, 2.5, 14.5, 11.5);
        p.drawPath(arch);
        p.drawLine(QPointF(1, 8.5), QPointF(15, 8.5));
        for (double x : {5.0, 8.0, 11.0}) {
            p.drawLine(QPointF(x, 6.5), QPointF(x, 8.5));
        }
    });
}

QIcon TableIcon() {
    return Draw(icon_drawing::Table);
}

QIcon WorkspaceIcon() {
    return Draw([](QPainter& p) {
        QColor steel(110, 130, 150);
        p.setPen(Outline(steel));
        p.setBrush(QColor(190, 205, 220));
        // Draws a cylinder: the top ellipse, the body and the bottom ellipse. A fill with no pen
        // then covers the lines inside the body. The lower half of the top rim (arc from 180 × 16,
        // spanning 180 × 16, in sixteenths of a degree) and the two sides are redrawn over it.
        p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        p.drawEllipse(QRectF(2.5, 10.5, 11, 4));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(3.0, 4.0, 10, 8.5));
        p.setPen(Outline(steel));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2.5, 1.5, 11, 4), 180 * 16, 180 * 16);
        p.drawLine(QPointF(2.5, 3.5), QPointF(2.5, 12.5));
        p.drawLine(QPointF(13.5, 3.5), QPointF(13.5, 12.5));
    });
}

QIcon FilterIcon() {
    return Draw([](QPainter& p) {
        p.setPen(Outline(QColor(90, 140, 200)));
        p.setBrush(QColor(150, 190, 235));
        p.drawPolygon(
            QPolygonF({{1.5, 2.5}, {14.5, 2.5}, {9.5, 8.5}, {9.5, 13.5}, {6.5, 14.5}, {6.5, 8.5}}));
    });
}

// The position in this list is the index. TemplateContainerIcon(false) is the eleventh entry,
// index 10 = kTemplateContainer, with the open one at 11. Inserting anywhere but the end shifts
// every constant after it.
QList<QIcon> Build() {
    return {FolderIcon(false),
            FolderIcon(true),
            ObjectIcon(),
            DiagramIcon(),
            DatasheetIcon(),
            FileIcon(),
            BridgeIcon(),
            TableIcon(),
            WorkspaceIcon(),
            FilterIcon(),
            TemplateContainerIcon(false),
            TemplateContainerIcon(true),
            ContainerIcon(false),
            ContainerIcon(true),
            DocumentFolderIcon(false),
            DocumentFolderIcon(true),
            CheckedOutFileIcon()};
}

} // namespace

const QList<QIcon>& All() {
    static const QList<QIcon> icons = Build();
    return icons;
}

const QIcon& At(int index) {
    static const QIcon none;
    // Any index outside 0 to 16, negative ones included, gets an empty static icon instead of a
    // read past the list.
    return index >= 0 && index < All().size() ? All()[index] : none;
}

std::pair<int, int> FolderImages(const std::function<bool(const char* baseClass)>& derivesFrom) {
    // Bases are tried in this order and the first match wins. Both template bases give the
    // template container, so a class deriving from PbsV2TemplateConfig and PbsV2Container gets the
    // template container.
    static const std::pair<const char*, int> kByBaseClass[] = {
        {"PbsV2TemplateContainer", kTemplateContainer},
        {"PbsV2TemplateConfig", kTemplateContainer},
        {"PbsV2Container", kContainer},
        {"DocumentFolder", kDocumentFolder},
    };
    for (auto [baseClass, image] : kByBaseClass) {
        if (derivesFrom(baseClass)) {
            // The open image is the next index: kContainer 12 gives {12, 13}.
            return {image, image + 1};
        }
    }
    // When no base matches, the plain folder pair {0, 1} is returned.
    return {kFolder, kFolderOpen};
}

} // namespace kind_icons
