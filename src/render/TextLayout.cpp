/*
 * Breaks text into lines that fit a box and draws them. LayOutWrappedText grows a line one
 * character at a time, measuring it in device pixels, and passes each finished line to a callback;
 * DrawWrappedText supplies one that draws at the box's corner plus the line's offset.
 */
#include "render/TextLayout.h"

#include "platform/Dc.h"

namespace quillet::render {

namespace {

constexpr char kCr = '\r';

bool IsBreak(char c) {
    return c == '\t' || c == kCr || c == ' ';
}

platform::Size Measure(platform::Dc& dc, std::string_view line) {
    dc.setTextJustification(0, 0);
    // An empty line is measured as one space, so that a blank line still has a height to advance
    // by.
    return dc.textExtent(line.empty() ? std::string_view(" ") : line);
}

} // namespace

void LayOutWrappedText(const ViewMapping& m, platform::Dc& measuring, std::string_view text,
                       const model::Rect& box, const std::function<void(const TextLine&)>& line) {
    const platform::Point topLeft = Mapped(m, box.left, box.top);
    const platform::Point bottomRight = Mapped(m, box.right, box.bottom);
    // The width test below is strict: in a box 100 pixels wide this is 99, and the widest line
    // accepted is 98.
    const int available = bottomRight.x - topLeft.x - 1;
    const int bottom = bottomRight.y;
    int y = topLeft.y;
    std::size_t lineStart = 0;
    std::size_t scan = 0;
    int height = 0;
    // Advances by the latest measured height, so height must be set and checked against the bottom
    // before each call.
    auto emit = [&](std::size_t end) {
        line(TextLine{lineStart, end - lineStart, y - topLeft.y});
        y += height;
    };
    while (scan < text.size()) {
        if (text[scan] == kCr) {
            height = Measure(measuring, text.substr(lineStart, scan - lineStart)).height;
            if (y + height >= bottom) {
                return;
            }
            emit(scan);
            scan += scan + 1 < text.size()
                        ? std::size_t{2}
                        : std::size_t{1}; // a CR LF pair is one break; a final CR ends the text
            lineStart = scan;
            continue;
        }
        ++scan;
        const platform::Size extent = Measure(measuring, text.substr(lineStart, scan - lineStart));
        height = extent.height;
        if (extent.width < available) {
            continue;
        }
        // If "ab cde" overflows at the e, the search back finds the space at index 2 and end
        // becomes 3: "ab " is emitted and "cde" starts the next line. An overflowing space itself
        // stays on its line.
        std::size_t end = scan - 1; // before the character that did not fit
        for (std::size_t j = scan - 1; j > lineStart; --j) {
            if (IsBreak(text[j])) {
                end = j + 1;
                break;
            }
        }
        // A first character wider than the box still makes progress, one character a line.
        if (end == lineStart) {
            end = lineStart + 1;
        }
        if (y + height >= bottom) {
            return;
        }
        emit(end);
        lineStart = end;
        // Characters after the break are scanned again, now measured as part of the new line.
        scan = end;
    }
    if (scan > lineStart) {
        if (y + height >= bottom) {
            return;
        }
        emit(scan);
    }
}

void DrawWrappedText(const ViewMapping& m, platform::Dc& measuring, platform::Dc& target,
                     std::string_view text, const model::Rect& box) {
    const platform::Point topLeft = Mapped(m, box.left, box.top);
    LayOutWrappedText(m, measuring, text, box, [&](const TextLine& line) {
        target.textOut({topLeft.x, topLeft.y + line.y}, text.substr(line.start, line.length));
    });
}

} // namespace quillet::render
