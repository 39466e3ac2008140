/*
 * Checks the view mapping's conversion from logical units, 1440 to the inch, to device pixels and
 * back. Cases with rulers, a scrolled origin and other resolutions pin the offsets and the
 * rounding, and output mode is tried in both directions.
 */
#include "render/ViewMapping.h"

#include <gtest/gtest.h>

namespace quillet::render {
namespace {

ViewMapping Screen(bool rulers, int ppi = 96, std::int16_t ox = 0, std::int16_t oy = 0) {
    ViewMapping m;
    m.screenPixelsPerInchX = m.screenPixelsPerInchY = ppi;
    m.rulerShown = rulers;
    m.originX = ox;
    m.originY = oy;
    return m;
}

TEST(ViewMapping, LogicalToDevice) {
    struct Case {
        const char* name;
        ViewMapping m;
        int x, y;
        // With rulers the origin moves by a quarter inch, 24 pixels at 96 ppi and 30 at 120. At 96
        // ppi a pixel is 15 units, so -1 gives 0, where rounding down would give -1.
        DevicePoint expected;
    } cases[] = {
        {"origin with rulers", Screen(true), 0, 0, {24, 24}},
        {"one inch with rulers", Screen(true), 1440, 1440, {120, 120}},
        {"origin without rulers", Screen(false), 0, 0, {0, 0}},
        {"one inch without rulers", Screen(false), 1440, 1440, {96, 96}},
        {"-1 truncates toward zero", Screen(false), -1, -1, {0, 0}},
        {"rulers at 120 ppi", Screen(true, 120), 0, 0, {30, 30}},
        {"scrolled origin lands on the ruler edge", Screen(true, 96, 1000, 7), 1000, 7, {24, 24}},
        {"quotients taken apart", Screen(false, 96, 7, 0), 22, 0, {1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.LogicalToDevice(c.x, c.y), c.expected) << c.name;
    }
    // Output mode must ignore both the rulers and the scrolled origin set here, so 1440 units give
    // exactly 300 pixels.
    ViewMapping out = Screen(true, 96, 500, 500);
    out.outputMode = true;
    out.outputPixelsPerInchX = out.outputPixelsPerInchY = 300;
    EXPECT_EQ(out.LogicalToDevice(1440, 1440), (DevicePoint{300, 300}));
}

TEST(ViewMapping, DeviceToLogical) {
    EXPECT_EQ(Screen(true).DeviceToLogical(25, 25), (quillet::model::Point{15, 15}));
    // 96 pixels are 1440 units, plus the origin's 720 makes 2160.
    EXPECT_EQ(Screen(false, 96, 720, 1440).DeviceToLogical(96, 0), (quillet::model::Point{2160, 1440}));
    ViewMapping out = Screen(false);
    out.outputMode = true;
    out.outputPixelsPerInchX = out.outputPixelsPerInchY = 300;
    EXPECT_EQ(out.DeviceToLogical(300, 150), (quillet::model::Point{1440, 720}));
}

} // namespace
} // namespace quillet::render
