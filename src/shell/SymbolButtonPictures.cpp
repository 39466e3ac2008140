/*
 * Draws the button faces with plain painter calls and keeps them in a table indexed by button and
 * state. Draw lays down the face and its bevel, then the icon and the caption, moved one pixel
 * when pressed or drawn twice when disabled. The first request for a picture fills the whole
 * table, and later ones only look it up. The colours and coordinates are fixed, so the pictures do
 * not follow the desktop's palette.
 */
#include "shell/SymbolButtonPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <array>

namespace quillet::shell {

namespace {

constexpr int kW = kSymbolButtonPictureWidth;
constexpr int kH = kSymbolButtonPictureHeight;
const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kGrey(128, 128, 128);

// A small page with a folded corner, its top-left at (x, y), 10 × 13 pixels.
void Page(QPainter& p, int x, int y, const QColor& ink) {
    QPolygon page;
    page << QPoint(x, y) << QPoint(x + 6, y) << QPoint(x + 9, y + 3) << QPoint(x + 9, y + 12)
         << QPoint(x, y + 12);
    // Leaves the painter with this pen and a white brush, so a caller that draws on must set its
    // own or use fillRect.
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    // These two lines turn the cut corner into a fold, down from (x + 6, y) and across to (x + 9,
    // y + 3).
    p.drawLine(x + 6, y, x + 6, y + 3);
    p.drawLine(x + 6, y + 3, x + 9, y + 3);
}

// The icon of the button in a 20 × 16 cell whose top-left is (x, y).
void Icon(QPainter& p, SymbolButton button, int x, int y, const QColor& ink) {
    p.setPen(ink);
    p.setBrush(ink);
    switch (button) {
    case SymbolButton::Prev:
        p.drawPolygon(QPolygon({QPoint(x + 3, y + 7), QPoint(x + 11, y + 1), QPoint(x + 11, y + 13)}));
        // The shaft fills rows y + 5 to y + 9, centred on the tip's row y + 7.
        p.fillRect(x + 11, y + 5, 6, 5, ink);
        break;
    case SymbolButton::Next:
        // The head is that of Prev with each x offset taken from 20: the tip goes from 3 to 17,
        // the base from 11 to 9.
        p.drawPolygon(QPolygon({QPoint(x + 17, y + 7), QPoint(x + 9, y + 1), QPoint(x + 9, y + 13)}));
        p.fillRect(x + 3, y + 5, 6, 5, ink);
        break;
    case SymbolButton::New:
        Page(p, x + 3, y + 1, ink);
        // The plus sign is 7 pixels each way, crosses at (x + 16, y + 4) and ends in the cell's
        // last column, x + 19.
        p.fillRect(x + 13, y + 4, 7, 1, ink);
        p.fillRect(x + 16, y + 1, 1, 7, ink);
        break;
    case SymbolButton::Clear:
        Page(p, x + 5, y + 1, ink);
        p.setPen(QPen(ink, 2));
        p.drawLine(x + 3, y + 3, x + 16, y + 13);
        p.drawLine(x + 16, y + 3, x + 3, y + 13);
        break;
    case SymbolButton::Copy:
        Page(p, x + 3, y, ink);
        // Drawn second, so that its white fill hides the part of the first page behind it.
        Page(p, x + 8, y + 3, ink);
        break;
    case SymbolButton::Search:
        p.setBrush(Qt::white);
        p.drawEllipse(x + 4, y + 1, 8, 8);
        // The flat cap stops the thick handle at its end points; a pen's default square cap would
        // run past them into the lens.
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(x + 12, y + 9, x + 16, y + 13);
        break;
    case SymbolButton::Props:
        p.setBrush(Qt::white);
        p.drawRect(x + 3, y + 1, 14, 12);
        p.fillRect(x + 5, y + 4, 3, 3, ink);
        p.fillRect(x + 9, y + 5, 6, 1, ink);
        p.fillRect(x + 5, y + 9, 10, 1, ink);
        break;
    }
}

QFont CaptionFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels, unlike one in points, does not grow with the screen's resolution, so the
    // caption keeps fitting its 13 rows.
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The caption centred under the icon, offset by (dx, dy).
void Caption(QPainter& p, SymbolButton button, int dx, int dy, const QColor& ink) {
    p.setPen(ink);
    p.setFont(CaptionFont());
    // Rows 19 to 31 lie between the icon's cell, which ends at row 17, and the raised bevel in
    // rows 32 and 33. Pressed, the text box reaches row 32, which the sunk bevel leaves free.
    p.drawText(QRect(dx, 19 + dy, kW, 13), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromLatin1(SymbolButtonCaption(button)));
}

QImage Draw(SymbolButton button, ButtonState state) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(kFace);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const bool pressed = state == ButtonState::Pressed;
    // The bevel: light above and left, shadow below and right; the other way round when sunk.
    const QColor topLeft = pressed ? kShadow : Qt::white;
    const QColor bottomRight = pressed ? Qt::white : kShadow;
    p.fillRect(0, 0, kW, 1, topLeft);
    p.fillRect(0, 0, 1, kH, topLeft);
    p.fillRect(0, kH - 1, kW, 1, bottomRight);
    p.fillRect(kW - 1, 0, 1, kH, bottomRight);
    // Only a raised face has the second, darker line inside its shadow.
    if (!pressed) {
        p.fillRect(1, kH - 2, kW - 2, 1, kShadow.darker(120));
        p.fillRect(kW - 2, 1, 1, kH - 2, kShadow.darker(120));
    }
    const int shift = pressed ? 1 : 0;
    // (60 - 20) / 2 centres the 20-pixel cell at x = 20, or 21 when pressed.
    const int iconX = (kW - 20) / 2 + shift;
    const int iconY = 2 + shift;
    if (state == ButtonState::Disabled) {
        // Greyed as the desktop greys: a white relief one pixel down and right, grey on top.
        Icon(p, button, iconX + 1, iconY + 1, Qt::white);
        Caption(p, button, 1, 1, Qt::white);
        Icon(p, button, iconX, iconY, kGrey);
        Caption(p, button, 0, 0, kGrey);
    } else {
        Icon(p, button, iconX, iconY, Qt::black);
        Caption(p, button, shift, shift, Qt::black);
    }
    return image;
}

} // namespace

const char* SymbolButtonCaption(SymbolButton button) {
    // The order must follow the enumerators, whose values are the indices.
    static constexpr std::array<const char*, kSymbolButtonCount> captions = {
        "Prev", "Next", "New", "Clear", "Copy", "Search", "Props"};
    return captions.at(static_cast<std::size_t>(button));
}

const QImage& SymbolButtonPicture(SymbolButton button, ButtonState state) {
    // The lambda runs once, on the first call, and C++ guards that initialisation between threads.
    // It draws text, so a QGuiApplication must exist by then. The references handed out stay valid
    // until the statics are destroyed at exit.
    static const auto pictures = [] {
        std::array<std::array<QImage, 3>, kSymbolButtonCount> all;
        for (int b = 0; b < kSymbolButtonCount; ++b) {
            // The 3 is the number of ButtonState values, here and in the array's type; a further
            // state needs both raised, or at() throws for it.
            for (int s = 0; s < 3; ++s) {
                all[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)] =
                    Draw(static_cast<SymbolButton>(b), static_cast<ButtonState>(s));
            }
        }
        return all;
    }();
    return pictures.at(static_cast<std::size_t>(button)).at(static_cast<std::size_t>(state));
}

} // namespace quillet::shell
