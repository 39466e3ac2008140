/*
 * Draws the palette's tool pictures with QPainter and keeps them for the life of the program. The
 * first call to ToolIcon fills one table for all tools; MakeIcon prepares a white image and a
 * painter for each, and Paint picks the strokes by tool. Later calls are plain lookups, so the
 * reference handed out stays valid. The table is indexed by the tool's numeric value, the same
 * order in which the palette lists its rows.
 */
#include "shell/ToolIcons.h"

#include "view/ToolCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <array>

namespace quillet::shell {

namespace {

using tools::ToolId;
using view::DrawArrow;

// A small filled square handle centred on (x, y).
void Handle(QPainter& p, int x, int y) {
    // Five pixels from x - 2 keep the centre pixel in the middle: x = 9 fills columns 7 to 11.
    p.fillRect(x - 2, y - 2, 5, 5, Qt::black);
}

// Coordinates are pixels of the 32-pixel image and nothing scales them, so another kToolIconSize
// would not resize the figures. Several cases leave another pen in the painter, which is harmless
// only because MakeIcon gives each tool a painter of its own.
void Paint(QPainter& p, ToolId tool) {
    const QPen pen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (tool) {
    case ToolId::Pointer:
        DrawArrow(p, 11, 7, Qt::black);
        break;
    case ToolId::Line:
        p.drawLine(7, 25, 25, 7);
        break;
    case ToolId::Text: {
        // A capital A of strokes: two legs and a bar.
        const QPen stroke(Qt::black, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        p.setPen(stroke);
        p.drawLine(8, 26, 16, 5);
        p.drawLine(16, 5, 24, 26);
        p.drawLine(11, 18, 21, 18);
        break;
    }
    case ToolId::Rectangle:
        p.drawRect(6, 9, 20, 14);
        break;
    case ToolId::RoundedRect:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawRoundedRect(6, 9, 20, 14, 5, 5);
        break;
    case ToolId::Circle:
        p.drawEllipse(6, 8, 20, 16);
        break;
    case ToolId::Arc:
        // A quarter of an ellipse, bulging to the top right.
        p.drawArc(QRect(-10, 7, 34, 36), 0, 90 * 16);
        break;
    case ToolId::Pie:
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. The pie
        // starts at 20 degrees and spans 270, ending at 290, which leaves a quarter open at the
        // lower right.
        p.drawPie(QRect(5, 6, 22, 22), 20 * 16, 270 * 16);
        break;
    case ToolId::Polygon: {
        QPolygon shape;
        shape << QPoint(6, 24) << QPoint(10, 7) << QPoint(19, 13) << QPoint(26, 6) << QPoint(25, 25);
        p.drawPolygon(shape);
        break;
    }
    case ToolId::Segment: {
        QPolygon zigzag;
        zigzag << QPoint(5, 24) << QPoint(11, 8) << QPoint(17, 22) << QPoint(22, 9) << QPoint(27, 16);
        p.drawPolyline(zigzag);
        break;
    }
    case ToolId::Bezier: {
        // The curve and, dotted, the lines to its two control points.
        QPainterPath curve;
        curve.moveTo(5, 25);
        curve.cubicTo(9, 3, 23, 29, 27, 7);
        p.drawPath(curve);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(5, 25, 9, 3);
        p.drawLine(27, 7, 23, 29);
        // The squares sit one pixel nearer the middle than the control points the dotted lines
        // reach: row 4 instead of 3, and 28 instead of 29.
        Handle(p, 9, 4);
        Handle(p, 23, 28);
        break;
    }
    case ToolId::OpenCurve: {
        QPainterPath scribble;
        scribble.moveTo(5, 20);
        scribble.quadTo(8, 6, 13, 14);
        scribble.quadTo(17, 22, 20, 12);
        scribble.quadTo(23, 3, 27, 13);
        scribble.quadTo(29, 20, 24, 25);
        p.drawPath(scribble);
        break;
    }
    case ToolId::ClosedCurve: {
        QPainterPath blob;
        blob.moveTo(7, 16);
        blob.quadTo(6, 6, 15, 8);
        blob.quadTo(20, 10, 24, 7);
        blob.quadTo(29, 12, 24, 19);
        blob.quadTo(21, 27, 13, 25);
        blob.quadTo(8, 24, 7, 16);
        p.drawPath(blob);
        break;
    }
    case ToolId::ArrowHandle: {
        // A segment with its vertices, and the hollow arrow that drags them.
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(4, 8, 14, 4);
        p.drawLine(14, 4, 27, 10);
        Handle(p, 4, 8);
        Handle(p, 14, 4);
        Handle(p, 27, 10);
        // Drawn last, so that the arrow covers the segment wherever the two meet.
        DrawArrow(p, 13, 11, Qt::white);
        break;
    }
    }
}

QImage MakeIcon(ToolId tool) {
    QImage image(kToolIconSize, kToolIconSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill has to come before any drawing.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    Paint(p, tool);
    return image;
}

} // namespace

const QImage& ToolIcon(ToolId tool) {
    static const std::array<QImage, tools::kToolCount> icons = [] {
        std::array<QImage, tools::kToolCount> made;
        for (int t = 0; t < tools::kToolCount; ++t) {
            made[static_cast<std::size_t>(t)] = MakeIcon(static_cast<ToolId>(t));
        }
        return made;
    }();
    const auto i = static_cast<std::size_t>(tool);
    // A value outside the table falls back to the first icon. The cast to an unsigned type turns a
    // negative value into a huge one, so the single comparison covers both ends.
    return icons[i < icons.size() ? i : 0];
}

} // namespace quillet::shell
