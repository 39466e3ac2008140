#include "platform/PreparedText.h"

#include "platform/FontRealiser.h"
#include "platform/SpanPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <bit>

namespace quillet::platform {

namespace {

// The text drawn whole onto a black picture with room around it, as the raster Dc's painter
// draws it onto a surface. Kept per thread so that preparing allocates only when it grows.
struct Scratch {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

void drawWhole(Scratch& s, const RealisedFont& realised, const QString& string, QPoint pen) {
    const std::size_t count = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
    if (s.pixels.size() < count) {
        s.pixels.resize(count);
    }
    std::fill_n(s.pixels.begin(), count, 0xFF000000u);
    QImage image(reinterpret_cast<uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
                 QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(realised.font);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(pen, string);
}

bool inked(std::uint32_t pixel) {
    return (pixel & 0x00FFFFFFu) != 0;
}

// Whether any pixel of the picture's outermost rows and columns was drawn: the text may reach
// beyond the picture, so its pixels there are not known.
bool touchesEdge(const Scratch& s) {
    for (int x = 0; x < s.width; ++x) {
        if (inked(s.at(x, 0)) || inked(s.at(x, s.height - 1))) {
            return true;
        }
    }
    for (int y = 0; y < s.height; ++y) {
        if (inked(s.at(0, y)) || inked(s.at(s.width - 1, y))) {
            return true;
        }
    }
    return false;
}

} // namespace

std::shared_ptr<const PreparedText> PreparedText::prepare(const DeviceFontRequest& request,
                                                          const RealisedFont& realised,
                                                          std::string_view bytes, const QString& string,
                                                          int width) {
    thread_local Scratch scratch;
    const long long height = std::max(1, realised.height());
    // Glyphs reach past their advance and above and below their cell by less than a cell and a
    // character; a text that reaches the edge of even a doubled margin is not kept.
    long long marginX = realised.maxCharWidth + height + 2;
    long long marginY = height + 2;
    for (int attempt = 0; attempt < 2; ++attempt, marginX *= 2, marginY *= 2) {
        const long long w = std::max(0, width) + 2 * marginX;
        const long long h = height + 2 * marginY;
        if (w * h > kMaxMaskPixels) {
            return nullptr;
        }
        scratch.width = static_cast<int>(w);
        scratch.height = static_cast<int>(h);
        const QPoint pen(static_cast<int>(marginX), static_cast<int>(marginY) + realised.ascent);
        drawWhole(scratch, realised, string, pen);
        if (touchesEdge(scratch)) {
            continue;
        }
        int left = scratch.width, right = 0, top = scratch.height, bottom = 0;
        for (int y = 0; y < scratch.height; ++y) {
            for (int x = 0; x < scratch.width; ++x) {
                if (inked(scratch.at(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        std::shared_ptr<PreparedText> prepared(new PreparedText);
        prepared->m_request = request;
        prepared->m_bytes.assign(bytes);
        if (left < right) {
            prepared->m_left = left - pen.x();
            prepared->m_top = top - pen.y();
            prepared->m_rows = bottom - top;
            prepared->m_wordsPerRow = (right - left + 63) / 64;
            prepared->m_bits.assign(static_cast<std::size_t>(prepared->m_rows) *
                                        static_cast<std::size_t>(prepared->m_wordsPerRow),
                                    0);
            for (int y = top; y < bottom; ++y) {
                std::uint64_t* row = &prepared->m_bits[static_cast<std::size_t>(y - top) *
                                                       static_cast<std::size_t>(prepared->m_wordsPerRow)];
                for (int x = left; x < right; ++x) {
                    if (inked(scratch.at(x, y))) {
                        row[(x - left) / 64] |= std::uint64_t{1} << ((x - left) % 64);
                    }
                }
            }
        }
        return prepared;
    }
    return nullptr;
}

void PreparedText::paint(SpanPainter& spans, int x, int baseline, const Paint& paint) const {
    const Rect& clip = spans.clipBounds();
    const int firstRow = std::max(0, clip.top - (baseline + m_top));
    const int lastRow = std::min(m_rows, clip.bottom - (baseline + m_top));
    const int left = x + m_left;
    for (int r = firstRow; r < lastRow; ++r) {
        const std::uint64_t* row =
            &m_bits[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_wordsPerRow)];
        const int y = baseline + m_top + r;
        // Runs of set bits, which may continue from one word into the next.
        int runStart = -1;
        for (int w = 0; w < m_wordsPerRow; ++w) {
            const std::uint64_t bits = row[w];
            int bit = 0;
            while (bit < 64) {
                const std::uint64_t rest = (runStart < 0 ? bits : ~bits) >> bit;
                if (rest == 0) {
                    break;
                }
                bit += std::countr_zero(rest);
                if (runStart < 0) {
                    runStart = w * 64 + bit;
                } else {
                    spans.fill(y, left + runStart, left + w * 64 + bit, paint);
                    runStart = -1;
                }
            }
        }
        if (runStart >= 0) {
            spans.fill(y, left + runStart, left + m_wordsPerRow * 64, paint);
        }
    }
}

} // namespace quillet::platform
