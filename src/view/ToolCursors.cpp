/*
 * Turns a tool's cursor kind into a Qt cursor, using the stock shapes except for the arrow with a
 * handle, which is painted once into a pixmap.
 */
#include "view/ToolCursors.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace quillet::view {

namespace {

QPolygon ArrowShape(int x, int y) {
    QPolygon arrow;
    arrow << QPoint(x, y) << QPoint(x, y + 15) << QPoint(x + 4, y + 11) << QPoint(x + 7, y + 17)
          << QPoint(x + 9, y + 16) << QPoint(x + 6, y + 10) << QPoint(x + 11, y + 10);
    return arrow;
}

const QCursor& ArrowHandleCursor() {
    // Built on the first call and then reused; a QPixmap needs the running GUI application, so
    // this cannot be a namespace-level constant.
    static const QCursor cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, false);
        DrawArrow(p, 0, 0, Qt::white);
        // The handle square, outlined in white so that it shows on black too.
        p.fillRect(12, 14, 7, 7, Qt::white);
        // Lies one pixel inside the 7 × 7 white square, which leaves a white border one pixel
        // wide.
        p.fillRect(13, 15, 5, 5, Qt::black);
        // Painting must be finished before the pixmap is handed to the cursor.
        p.end();
        // Hot spot (0, 0) matches the tip passed to DrawArrow.
        return QCursor(pixmap, 0, 0);
    }();
    return cursor;
}

} // namespace

void DrawArrow(QPainter& p, int x, int y, const QColor& fill) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawPolygon(ArrowShape(x, y));
}

QCursor ToolCursor(tools::CursorKind cursor) {
    switch (cursor) {
    case tools::CursorKind::Arrow:
        return Qt::ArrowCursor;
    case tools::CursorKind::Cross:
        return Qt::CrossCursor;
    case tools::CursorKind::SizeNwse:
        return Qt::SizeFDiagCursor;
    case tools::CursorKind::SizeNesw:
        return Qt::SizeBDiagCursor;
    case tools::CursorKind::SizeNs:
        return Qt::SizeVerCursor;
    case tools::CursorKind::SizeWe:
        return Qt::SizeHorCursor;
    case tools::CursorKind::ArrowHandle:
        return ArrowHandleCursor();
    }
    return Qt::ArrowCursor;
}

} // namespace quillet::view
