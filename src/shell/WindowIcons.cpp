/*
 * Paints the window pictures as scalable figures and packs each into a QIcon. The Paint functions
 * work on a 32-unit grid and know nothing of pixel sizes; Render scales a painter for each size
 * and calls one of them. The icon functions keep their result in a local static. Since Render
 * creates QPixmaps, the first call to any of them needs a running QGuiApplication, which the Paint
 * functions do not.
 */
#include "shell/WindowIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace quillet::shell {

namespace {

// A sheet of paper with a folded top-right corner, filling most of the grid.
void Sheet(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(6, 2);
    sheet.lineTo(21, 2);
    sheet.lineTo(27, 8);
    sheet.lineTo(27, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // The fold shares the ends (21, 2) and (27, 8) of the sheet's cut corner. Its path stays open:
    // the fill closes it anyway, and the diagonal edge is already drawn by the sheet's outline.
    QPainterPath fold;
    fold.moveTo(21, 2);
    fold.lineTo(21, 8);
    fold.lineTo(27, 8);
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(fold);
}

} // namespace

void PaintMainPicture(QPainter& p) {
    Sheet(p);
    // Two written lines, and the quill whose point ends the second.
    p.setPen(QPen(QColor(30, 60, 150), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 13), QPointF(22, 13));
    p.drawLine(QPointF(9, 18), QPointF(15, 18));
    QPainterPath feather;
    // Both curves meet at (15.5, 24), so the feather is a closed shape, and the short line below
    // it continues from that point as the nib.
    feather.moveTo(15.5, 24);
    feather.cubicTo(17, 16, 24, 8, 31, 3);
    feather.cubicTo(29, 11, 23, 18, 15.5, 24);
    p.setPen(QPen(QColor(90, 50, 20), 1));
    p.setBrush(QColor(235, 200, 120));
    p.drawPath(feather);
    p.drawLine(QPointF(15.5, 24), QPointF(14, 27));
}

void PaintDrawingPicture(QPainter& p) {
    Sheet(p);
    p.setPen(QPen(QColor(150, 30, 30), 1.5));
    // Filled shapes hide what lies beneath, so the order matters: the ellipse covers the
    // rectangle's lower right corner, and the line runs over the ellipse.
    p.setBrush(QColor(250, 210, 200));
    p.drawRect(QRectF(9, 10, 9, 7));
    p.setPen(QPen(QColor(30, 60, 150), 1.5));
    p.setBrush(QColor(200, 215, 250));
    p.drawEllipse(QRectF(14, 16, 10, 10));
    p.setPen(QPen(QColor(30, 110, 40), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 27), QPointF(20, 21));
}

// A library: three sheets fanned behind each other, the front one holding a small symbol.
void PaintLibraryPicture(QPainter& p) {
    p.save();
    // The shift puts the back sheets at x = 8 and 5. With the front one at 2, each sheet lies 3
    // units left of and 3 below the one behind it. The restore ends the shift before the front
    // sheet is drawn.
    p.translate(-4, 0);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(225, 225, 225));
    p.drawRect(QRectF(12, 2, 17, 22));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(9, 5, 17, 22));
    p.restore();
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 8, 17, 22));
    p.setPen(QPen(QColor(30, 60, 150), 1.5));
    p.setBrush(QColor(200, 215, 250));
    p.drawEllipse(QRectF(6, 13, 9, 9));
    p.drawLine(QPointF(10.5, 22), QPointF(10.5, 27));
}

namespace {

QIcon Render(const std::function<void(QPainter&)>& paint) {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // At size 48 the factor is 1.5, so the sheet's corner at (27, 30) lands at (40.5, 45).
        p.scale(static_cast<double>(size) / kIconDesignSize, static_cast<double>(size) / kIconDesignSize);
        paint(p);
        // The painter must release the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

const QIcon& MainIcon() {
    static const QIcon icon = Render(PaintMainPicture);
    return icon;
}

const QIcon& DrawingIcon() {
    static const QIcon icon = Render(PaintDrawingPicture);
    return icon;
}

const QIcon& LibraryIcon() {
    static const QIcon icon = Render(PaintLibraryPicture);
    return icon;
}

} // namespace quillet::shell
