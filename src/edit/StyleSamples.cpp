/*
 * Paints the three kinds of style sample, each in a routine that selects the pens and brushes it
 * needs and leaves the last ones selected in the Dc. The fill and line samples put the caller's
 * values in a temporary style entry, which the model and platform turn into a brush or pen. The
 * ending sample works out its figures itself from the item's size and the resolution.
 */
#include "edit/StyleSamples.h"

#include "model/StyleRequests.h"
#include "platform/Dc.h"

#include <array>

namespace quillet::edit {

namespace {

using platform::Brush;
using platform::Pen;
using platform::Point;
using platform::Rect;

constexpr Pen kDefaultPen{platform::PenStyle::Solid, 0, platform::kBlack};

} // namespace

void DrawFillSwatch(platform::Dc& dc, platform::Size item, std::uint16_t hatch, platform::Rgb colour) {
    const Rect box{0, 0, item.width, item.height};
    dc.setBackgroundMode(platform::BackgroundMode::Transparent);
    dc.selectPen(kDefaultPen);
    dc.selectBrush(Brush::solid(platform::kWhite));
    dc.rectangle(box);
    model::BrushEntry entry;
    entry.inUse = 1;
    entry.red = colour.red;
    entry.green = colour.green;
    entry.blue = colour.blue;
    entry.hatch = hatch;
    dc.selectBrush(platform::brushFrom(model::MakeBrushRequest(entry)));
    dc.rectangle(box);
}

void DrawDashSample(platform::Dc& dc, platform::Size item, std::uint16_t dash, std::uint16_t width,
                    platform::Rgb colour, int pixelsPerInchY) {
    model::PenEntry entry;
    entry.inUse = 1;
    entry.red = colour.red;
    entry.green = colour.green;
    entry.blue = colour.blue;
    entry.dash = dash;
    entry.width = width;
    dc.selectPen(platform::penFrom(model::MakePenRequest(entry, pixelsPerInchY)));
    const int middle = item.height / 2;
    dc.moveTo({0, middle});
    dc.lineTo({item.width, middle});
}

void DrawEndingSample(platform::Dc& dc, platform::Size item, int code, int pixelsPerInchY) {
    const int r = item.width;
    // 1/16 inch in pixels, truncated.
    const int d = static_cast<int>(90u * static_cast<std::uint32_t>(pixelsPerInchY) / 1440u);
    // Centres a band of height d in the item: 96 pixels per inch give d = 6, so an item 20 high
    // gives t = 7.
    const int t = (item.height - d) / 2;
    dc.selectPen(kDefaultPen);
    dc.selectBrush(Brush::solid(platform::kWhite));
    // The base line joins the middles of the two figures and must be drawn first, so that a white
    // figure covers the part inside it.
    dc.moveTo({d / 2, t + d / 2});
    dc.lineTo({r - d / 2, t + d / 2});
    const bool filled = code == 2 || code == 4 || code == 6 || code == 7 || code == 8;
    if (filled) {
        dc.selectBrush(Brush::solid(platform::kBlack));
    }
    const Rect left{0, t, d, t + d};
    const Rect right{r - d, t, r, t + d};
    switch (code) {
    case 1:
    case 2:
        dc.rectangle(left);
        dc.rectangle(right);
        break;
    case 3:
    case 4:
        dc.ellipse(left);
        dc.ellipse(right);
        break;
    case 5:
    case 6: {
        const std::array<Point, 3> a{Point{0, t + d}, Point{d / 2, t}, Point{d, t + d}};
        // The apex is r - d + d / 2, not r - d / 2, to match the left triangle when d is odd: d =
        // 7 and r = 100 give 96, not 97.
        const std::array<Point, 3> b{Point{r - d, t + d}, Point{r - d + d / 2, t}, Point{r, t + d}};
        dc.polygon(a);
        dc.polygon(b);
        break;
    }
    case 7:
    case 8: {
        // d / 8 truncates, so below d = 8 the arrowhead's back spans the whole band; d = 9 insets
        // it by 1 at top and bottom.
        const std::array<Point, 3> tip{Point{r, t + d / 2}, Point{r - d, t + d / 8},
                                       Point{r - d, t + d - d / 8}};
        dc.polygon(tip);
        if (code == 7) {
            const std::array<Point, 3> tail{Point{0, t + d / 2}, Point{d, t + d / 8},
                                            Point{d, t + d - d / 8}};
            dc.polygon(tail);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace quillet::edit
