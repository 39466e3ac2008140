// The logical-to-device mapping of every map mode.
#include "platform/Mapping.h"

#include <gtest/gtest.h>

namespace quillet::platform {
namespace {

// 254 tenths of a millimetre are one inch, so 96 pixels, and y changes sign in the fixed modes.
// For the rounding row, 7 × 96 / 1440 is 0.47 and gives 0, while -8 gives 0.53 after the flip and
// so 1.
TEST(Mapping, EachModeMapsItsUnits) {
    struct Case {
        const char* name;
        MapMode mode;
        Point logical;
        Point device;
    };
    // At 96 pixels per inch; the fixed modes grow upward.
    const Case cases[] = {
        {"text", MapMode::Text, {17, -3}, {17, -3}},
        {"0.1 mm", MapMode::LoMetric, {254, 254}, {96, -96}},
        {"0.01 mm", MapMode::HiMetric, {2540, -1270}, {96, 48}},
        {"0.01 inch", MapMode::LoEnglish, {100, 50}, {96, -48}},
        {"0.001 inch", MapMode::HiEnglish, {1000, 1}, {96, 0}},
        {"twips", MapMode::Twips, {1440, -720}, {96, 48}},
        {"twips round to nearest", MapMode::Twips, {7, -8}, {0, 1}},
    };
    for (const Case& c : cases) {
        Mapping m({96, 96});
        m.setMode(c.mode);
        EXPECT_EQ(m.toDevice(c.logical), c.device) << c.name;
    }
}

TEST(Mapping, OriginsShiftAndAnisotropicExtentsScaleEachAxis) {
    Mapping m;
    m.setMode(MapMode::Anisotropic);
    EXPECT_TRUE(m.setWindowExtent({1000, 500}));
    EXPECT_TRUE(m.setViewportExtent({100, -100}));
    m.setWindowOrigin({100, 100});
    m.setViewportOrigin({10, 200});
    // x is (600 - 100) × 100 / 1000 + 10 = 60, and y is (350 - 100) × -100 / 500 + 200 = 150.
    EXPECT_EQ(m.toDevice({600, 350}), (Point{60, 150}));
    EXPECT_EQ(m.toLogical({60, 150}), (Point{600, 350}));
    EXPECT_EQ(m.widthToDevice(25), 3); // 2.5 rounds away from zero
    EXPECT_TRUE(m.flipsY());
    // A zero extent would be a divisor in the mapping, so it is refused.
    EXPECT_FALSE(m.setWindowExtent({0, 5}));
}

TEST(Mapping, IsotropicShrinksTheViewportOnTheLargerScaleWhateverTheOrder) {
    for (const bool windowFirst : {true, false}) {
        Mapping m;
        m.setMode(MapMode::Isotropic);
        if (windowFirst) {
            m.setWindowExtent({1000, 1000});
            m.setViewportExtent({400, -200});
        } else {
            m.setViewportExtent({400, -200});
            m.setWindowExtent({1000, 1000});
        }
        // The scales are 0.4 across and 0.2 down. The smaller one wins, so the width shrinks from
        // 400 to 200 and the height keeps its sign.
        EXPECT_EQ(m.viewportExtent(), (Size{200, -200})) << windowFirst;
        EXPECT_EQ(m.toDevice({500, 500}), (Point{100, -100}));
    }
}

TEST(Mapping, ExtentsCountOnlyInTheScalableModes) {
    Mapping m;
    // A new mapping starts in a mode with fixed extents, so the call is refused.
    EXPECT_FALSE(m.setWindowExtent({10, 10}));
    m.setMode(MapMode::Twips);
    EXPECT_FALSE(m.setViewportExtent({10, 10}));
    m.setMode(MapMode::Anisotropic); // keeps the twips extents
    // 1440 twips still make 96 pixels, with y upward, until new extents are set.
    EXPECT_EQ(m.toDevice({1440, 1440}), (Point{96, -96}));
    m.setMode(static_cast<MapMode>(42)); // not a mode: nothing changes
    EXPECT_EQ(m.mode(), MapMode::Anisotropic);
}

} // namespace
} // namespace quillet::platform
