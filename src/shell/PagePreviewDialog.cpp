/*
 * Shows a print preview whose dialog takes the proportions of the page. LayOutPreview computes the
 * sizes from the main window's client area and the page, the constructor places the controls
 * accordingly, and PageBox asks the given function for an image of its own size.
 */
#include "shell/PagePreviewDialog.h"

#include "shell/CentreDialog.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace quillet::shell {

namespace {

// The owner-drawn page box: the page as the print would put it on paper, drawn at the box's size.
class PageBox final : public QWidget {
public:
    PageBox(QWidget* parent, std::function<QImage(QSize)> render)
        : QWidget(parent), m_render(std::move(render)) {
        setObjectName(QStringLiteral("4101"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The image is kept and rendered again only when the box's size differs from it, so
        // ordinary repaints do not repeat the page drawing.
        if (m_page.size() != size()) {
            m_page = m_render(size());
        }
        QPainter painter(this);
        if (!m_page.isNull()) {
            painter.drawImage(0, 0, m_page);
        }
    }

private:
    std::function<QImage(QSize)> m_render;
    QImage m_page;
};

} // namespace

PreviewGeometry LayOutPreview(QSize client, int ppiX, int ppiY, int pageWidth, int pageHeight,
                              QSize buttonSize, int bx, int by) {
    PreviewGeometry g;
    // Guards the divisions below; the geometry is then returned with its default values.
    if (pageWidth <= 0 || pageHeight <= 0 || ppiX <= 0 || ppiY <= 0) {
        return g;
    }
    // Scales are in hundredths of a pixel per inch. A client of 800 by 600 and a page of 2400 by
    // 3000 at 300 per inch give sx 10000 and sy 6000; the smaller makes the dialog 480 by 600. The
    // wide type keeps the products from overflowing.
    const long long sx = static_cast<long long>(ppiX) * client.width() * 100 / pageWidth;
    const long long sy = static_cast<long long>(ppiY) * client.height() * 100 / pageHeight;
    const long long s = std::max(0LL, std::min(sx, sy));
    const int w = static_cast<int>(s * pageWidth / ppiX / 100);
    const int h = static_cast<int>(s * pageHeight / ppiY / 100);
    g.dialog = QSize(w, h);
    const int bw = buttonSize.width();
    const int bh = buttonSize.height();
    g.cancel = QRect(w - bx / 4 - bw, h - by / 8 - bh, bw, bh);
    g.print = QRect(g.cancel.left() - bx / 4 - bw, g.cancel.top(), bw, bh);
    // With bx 8, by 16 and a height of 600, the box runs from 2 to 568 and the buttons start at
    // 570.
    g.pageBox = QRect(bx / 4, by / 8, std::max(0, w - bx / 2), std::max(0, h - (by * 17) / 8));
    return g;
}

PagePreviewDialog::PagePreviewDialog(QWidget* owner, QSize mainClient, int ppiX, int ppiY, int pageWidth,
                                     int pageHeight, std::function<QImage(QSize)> renderPage)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("Print Preview"));
    // The dialog base units: the average width of the letters and the height of the dialog's font.
    const QFontMetrics metrics(font());
    // Dividing the width of 52 letters by 26 gives twice the average; adding 1 before halving
    // rounds it. A width of 390 gives 15, then 8.
    const int bx = std::max(1, (metrics.horizontalAdvance(
                                    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                                    26 +
                                1) /
                                   2);
    const int by = std::max(1, metrics.height());
    // A push button of 40 × 14 dialog units.
    const QSize buttonSize(40 * bx / 4, 14 * by / 8);
    const PreviewGeometry g =
        LayOutPreview(mainClient, ppiX, ppiY, pageWidth, pageHeight, buttonSize, bx, by);

    auto* box = new PageBox(this, std::move(renderPage));
    auto* print = new QPushButton(QStringLiteral("&Print..."), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    print->setObjectName(QStringLiteral("4102"));
    cancel->setObjectName(QStringLiteral("2"));
    // Enter therefore cancels rather than prints.
    cancel->setDefault(true);
    connect(print, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    box->setGeometry(g.pageBox);
    print->setGeometry(g.print);
    cancel->setGeometry(g.cancel);
    // The controls have absolute positions and no layout, so the size must not change.
    setFixedSize(g.dialog);
    CentreDialog(this);
}

} // namespace quillet::shell
