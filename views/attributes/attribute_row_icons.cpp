/*
 * Draws the attribute list's row images in code and hands them out as one list indexed by the
 * header's constants. KindDrawings gives one painting function per kind in index order. MakeAll
 * turns each into an icon, adds a blank, then adds greyed and struck-through copies of kinds 1 to
 * 9. ImageFor maps a server data type and object kind to an index, and GoverningCase draws the
 * star for a column header. Both the list and the star are drawn once, on first use, and kept.
 */
#include "views/attributes/attribute_row_icons.h"

#include "controls/icon_drawing.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace attribute_row_icons {
namespace {

using icon_drawing::Draw;
using icon_drawing::Drawing;
using icon_drawing::Outline;

// The same image washed out to grey with a red stroke across, so a deprecated attribute
// reads as such at a glance.
QIcon DrawDeprecated(const Drawing& drawing) {
    // Draws the image at reduced opacity, then uses SourceAtop so the translucent grey lands only
    // on pixels the image already covered, leaving transparent parts clear. The mode returns to
    // SourceOver before the red stroke, from bottom left to top right, which must show over
    // everything.
    return Draw([&drawing](QPainter& p) {
        p.save();
        p.setOpacity(0.45);
        drawing(p);
        p.restore();
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(QRectF(0, 0, 16, 16), QColor(128, 128, 128, 110));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPen strike(QColor(200, 30, 30), 1.6);
        strike.setCapStyle(Qt::RoundCap);
        p.setPen(strike);
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
    });
}

// A rounded tag with a short text in it: the scalar value kinds.
Drawing Tag(const QColor& colour, const QString& text) {
    // Text longer than two characters gets the smaller 6-pixel font so it fits the 13-pixel tag:
    // "1.5" is drawn at 6, "ab" and "12" at 8.
    return [colour, text](QPainter& p) {
        p.setPen(Outline(colour));
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
        QFont font;
        font.setPixelSize(text.size() > 2 ? 6 : 8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1.5, 3.5, 13, 9), Qt::AlignCenter, text);
    };
}

// Two linked rings: an object held by association, not owned.
void Association(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 120, 120), 1.6));
    p.drawEllipse(QRectF(1.5, 4.5, 8, 7));
    p.setPen(QPen(QColor(60, 160, 150), 1.6));
    p.drawEllipse(QRectF(6.5, 4.5, 8, 7));
}

// A calendar page: a white sheet with a red top band, two rows of four day dots, and two short
// rings rising above the band.
void Date(QPainter& p) {
    p.setPen(Outline(QColor(150, 150, 150)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 3.5, 11, 10));
    p.setBrush(QColor(200, 60, 60));
    p.drawRect(QRectF(2.5, 3.5, 11, 3));
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    for (double y : {8.5, 11.0})
        for (double x : {4.5, 7.0, 9.5, 12.0})
            p.drawPoint(QPointF(x, y));
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.drawLine(QPointF(5, 2), QPointF(5, 4.5));
    p.drawLine(QPointF(11, 2), QPointF(11, 4.5));
}

// A small list of three entries, the middle one chosen.
void Enumeration(QPainter& p) {
    p.setPen(Outline(QColor(150, 120, 60)));
    p.setBrush(QColor(250, 240, 210));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 140, 40));
    p.drawRect(QRectF(2.5, 6.5, 11, 3));
    p.setPen(QPen(QColor(120, 90, 40), 0.9));
    for (double y : {4.0, 8.0, 12.0})
        p.drawLine(QPointF(4, y), QPointF(12, y));
}

// A toggle switch: a pill-shaped track with a green knob at its right end.
void Boolean(QPainter& p) {
    p.setPen(Outline(QColor(90, 90, 90)));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 3.5, 3.5);
    p.setBrush(QColor(60, 160, 60));
    p.drawEllipse(QRectF(8.5, 5.5, 5, 5));
}

void Other(QPainter& p) {
    p.setPen(Outline(QColor(120, 120, 120)));
    p.setBrush(QColor(225, 225, 225));
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    QFont font;
    font.setPixelSize(5);
    p.setFont(font);
    p.setPen(QColor(70, 70, 70));
    p.drawText(QRectF(2.5, 2.5, 11, 5.5), Qt::AlignCenter, QStringLiteral("0101"));
    p.drawText(QRectF(2.5, 8, 11, 5.5), Qt::AlignCenter, QStringLiteral("1100"));
}

// Position here is the index: entry n must be the image for the header constant of value n,
// because MakeAll appends them in this order.
std::vector<Drawing> KindDrawings() {
    return {Other,
            icon_drawing::BlueCube,
            icon_drawing::Table,
            Tag(QColor(120, 100, 180), QStringLiteral("ab")),
            Tag(QColor(60, 130, 200), QStringLiteral("12")),
            Tag(QColor(40, 150, 90), QStringLiteral("1.5")),
            Boolean,
            Date,
            Enumeration,
            Association};
}

QList<QIcon> MakeAll() {
    const std::vector<Drawing> kinds = KindDrawings();
    QList<QIcon> icons;
    for (const Drawing& kind : kinds)
        icons.append(Draw(kind));
    // The blank at 10 makes kind + kDeprecatedOffset land on the deprecated copy. The loop below
    // starts at 1, so Other has none and 11 to 19 match kinds 1 to 9, for 20 entries in all.
    icons.append(QIcon()); // 10: no kind has it
    for (std::size_t kind = 1; kind < kinds.size(); ++kind)
        icons.append(DrawDeprecated(kinds[kind]));
    return icons;
}

} // namespace

const QList<QIcon>& All() {
    // A function-local static: built on the first call, and the same list is returned after that.
    static const QList<QIcon> icons = MakeAll();
    return icons;
}

int ImageFor(std::string_view dataType, std::string_view objectKind, bool deprecated) {
    // Unknown data types fall to kOther. ("Object", "Table", true) gives kTable + 10 = 12, while
    // ("Binary", "", true) stays 0, since kOther has no deprecated copy.
    int image = kOther;
    if (dataType == "Object")
        image = objectKind == "Table"         ? kTable
                : objectKind == "Association" ? kAssociation
                                              : kObject;
    else if (dataType == "String")
        image = kString;
    else if (dataType == "Integer")
        image = kInteger;
    else if (dataType == "Real")
        image = kReal;
    else if (dataType == "Boolean")
        image = kBoolean;
    else if (dataType == "Date")
        image = kDate;
    else if (dataType == "Enum")
        image = kEnum;
    // The other kinds have no deprecated image of their own.
    return deprecated && image != kOther ? image + kDeprecatedOffset : image;
}

const QIcon& GoverningCase() {
    static const QIcon icon = Draw([](QPainter& p) {
        // A gold star: the case whose values govern the object.
        QPolygonF star;
        // Ten vertices 36 degrees apart alternate outer radius 7 and inner radius 3 around (8,
        // 8.5), starting straight up: point 0 lies at (8, 1.5).
        for (int point = 0; point < 10; ++point) {
            const double radius = point % 2 ? 3.0 : 7.0;
            const double angle = -M_PI / 2 + point * M_PI / 5;
            star << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
        }
        p.setPen(Outline(QColor(230, 170, 30)));
        p.setBrush(QColor(250, 200, 40));
        p.drawPolygon(star);
    });
    return icon;
}

} // namespace attribute_row_icons
