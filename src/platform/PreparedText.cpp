#include "platform/PreparedText.h"

#include "platform/FontRealiser.h"
#include "platform/SpanPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cstring>

namespace quillet::platform {

namespace {

// The largest scratch picture kept: texts whose picture would be larger get one of their own.
constexpr int kScratchWidth = 2048;
constexpr int kScratchHeight = 160;

bool inked(std::uint32_t pixel) {
    return (pixel & 0x00FFFFFFu) != 0;
}

} // namespace

// A black picture that text is drawn onto in white, as the raster Dc's painter draws it onto a
// surface, with the painter kept open between texts.
struct PreparedText::Scratch {
    QImage image;
    QPainter painter;
    std::uint64_t font = 0; // the realised font the painter holds

    Scratch(int width, int height) : image(width, height, QImage::Format_RGB32) {
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QColor(255, 255, 255));
    }

    // Draws string with its pen at pen, within the top-left width × height of the picture,
    // which it clears first.
    void draw(const RealisedFont& realised, const QString& string, QPoint pen, int width, int height) {
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            std::fill(row, row + width, 0xFF000000u);
        }
        painter.setClipRect(0, 0, width, height);
        if (font != realised.id) {
            painter.setFont(realised.font);
            font = realised.id;
        }
        painter.drawText(pen, string);
    }

    std::uint32_t at(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x];
    }
};

void PreparedText::ScratchDeleter::operator()(Scratch* scratch) const {
    delete scratch;
}

std::shared_ptr<const PreparedText> PreparedText::prepare(std::unique_ptr<Scratch, ScratchDeleter>& kept,
                                                          const DeviceFontRequest& request,
                                                          const RealisedFont& realised,
                                                          std::string_view bytes, const QString& string,
                                                          int width) {
    const long long height = std::max(1, realised.height());
    // Most glyphs stay within the cell and a little past their advance; a text whose pixels reach
    // the edge of the picture is drawn again with room for glyphs reaching up to a cell and a
    // character beyond, and not kept when it reaches even that edge.
    const long long margins[][2] = {{height / 2 + 2, 2}, {realised.maxCharWidth + height + 2, height + 2}};
    for (const auto& [marginX, marginY] : margins) {
        const long long w = std::max(0, width) + 2 * marginX;
        const long long h = height + 2 * marginY;
        if (w * h > kMaxMaskPixels) {
            return nullptr;
        }
        std::unique_ptr<Scratch, ScratchDeleter> ownScratch;
        Scratch* scratch = nullptr;
        if (w <= kScratchWidth && h <= kScratchHeight) {
            if (!kept || kept->image.width() < w || kept->image.height() < h) {
                // Grown in steps, so that a few texts of growing length make it only a few times.
                const int grownWidth = std::min<int>(
                    kScratchWidth, std::max<int>(kept ? kept->image.width() * 2 : 256, static_cast<int>(w)));
                const int grownHeight = std::min<int>(
                    kScratchHeight, std::max<int>(kept ? kept->image.height() : 48, static_cast<int>(h)));
                kept.reset(new Scratch(grownWidth, grownHeight));
            }
            scratch = kept.get();
        } else {
            ownScratch.reset(new Scratch(static_cast<int>(w), static_cast<int>(h)));
            scratch = ownScratch.get();
        }
        const int sw = static_cast<int>(w);
        const int sh = static_cast<int>(h);
        const QPoint pen(static_cast<int>(marginX), static_cast<int>(marginY) + realised.ascent);
        scratch->draw(realised, string, pen, sw, sh);

        // The picture's rows as bits, and the rows and columns that hold any.
        const int words = (sw + 63) / 64;
        std::vector<std::uint64_t> bits(static_cast<std::size_t>(words) * static_cast<std::size_t>(sh), 0);
        int top = sh, bottom = 0;
        bool edge = false;
        for (int y = 0; y < sh; ++y) {
            const std::uint32_t* row =
                reinterpret_cast<const std::uint32_t*>(scratch->image.constScanLine(y));
            std::uint64_t* out = &bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(words)];
            bool any = false;
            for (int x = 0; x < sw; ++x) {
                if (inked(row[x])) {
                    out[x / 64] |= std::uint64_t{1} << (x % 64);
                    any = true;
                }
            }
            if (any) {
                top = std::min(top, y);
                bottom = y + 1;
                edge = edge || y == 0 || y == sh - 1 || inked(row[0]) || inked(row[sw - 1]);
            }
        }
        if (edge) {
            continue;
        }
        std::shared_ptr<PreparedText> prepared(new PreparedText);
        prepared->m_request = request;
        prepared->m_bytes.assign(bytes);
        if (top < bottom) {
            prepared->m_left = -pen.x();
            prepared->m_top = top - pen.y();
            prepared->m_rows = bottom - top;
            prepared->m_wordsPerRow = words;
            prepared->m_bits.assign(bits.begin() + static_cast<std::ptrdiff_t>(top) * words,
                                    bits.begin() + static_cast<std::ptrdiff_t>(bottom) * words);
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
