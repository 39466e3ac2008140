// A text object's layout kept with it: every drawing gives the pixels of laying the text out and
// drawing it as it comes, whatever changed since the last one (its bytes in place, its box, the
// font, the mapping), and an unchanged text is drawn from what was kept.
#include "platform/Surface.h"

#include "model/GeometryBlocks.h"
#include "platform/RasterDc.h"
#include "render/KeptTextLayout.h"
#include "render/TextLayout.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet::render {
namespace {

using testing::picture;

platform::Font helv(int height) {
    platform::Font f;
    f.faceName = "Helv";
    f.height = height;
    return f;
}

struct Scene {
    ViewMapping mapping;
    platform::Font font = helv(-16);
    platform::Size viewportExtent{1, 1}; // an anisotropic mapping of window extent 1, 1
    int dx = 0;
};

void Prepare(platform::RasterDc& dc, const Scene& s) {
    dc.selectFont(s.font);
    dc.setBackgroundMode(platform::BackgroundMode::Transparent);
    dc.setMapMode(platform::MapMode::Anisotropic);
    dc.setWindowExtent({1, 1});
    dc.setViewportExtent(s.viewportExtent);
}

model::Rect Box(const model::TextGeometry& g, int dx) {
    return {static_cast<std::int16_t>(g.box.left - dx), g.box.top,
            static_cast<std::int16_t>(g.box.right - dx), g.box.bottom};
}

QImage Kept(const model::TextGeometry& g, const Scene& s) {
    QImage image = testing::greySurface(240, 120);
    platform::RasterDc dc(image);
    Prepare(dc, s);
    DrawKeptText(s.mapping, dc, g, Box(g, s.dx));
    return image;
}

QImage AsItComes(const model::TextGeometry& g, const Scene& s) {
    QImage image = testing::greySurface(240, 120);
    platform::RasterDc dc(image);
    Prepare(dc, s);
    DrawWrappedText(s.mapping, dc, dc, g.text, Box(g, s.dx));
    return image;
}

TEST(KeptTextLayout, EveryDrawingShowsTheTextAsItIsNowAndAnUnchangedOneIsNotLaidOutAgain) {
    model::TextGeometry g{{150, 150, 1500, 1200}, "Kept lines of wrapped text"};
    Scene scene;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool laidOutAgain;
    } steps[] = {
        {"first drawing", [] {}, true},
        {"unchanged", [] {}, false},
        {"moved by whole units, the same size", [&] { scene.dx = 300; }, false},
        {"bytes changed in place, the same length", [&] { g.text[0] = 'W'; }, true},
        {"bytes changed in place, another length", [&] { g.text += "\r\nand a second line"; }, true},
        {"the box narrower", [&] { g.box.right = 900; }, true},
        {"the box too short for the second line", [&] { g.box.bottom = 500; }, true},
        {"bold", [&] { scene.font.weight = 700; }, true},
        {"a larger font", [&] { scene.font.height = -20; }, true},
        {"the mapping doubled",
         [&] {
             scene.viewportExtent = {2, 2};
         },
         true},
        {"the view at another resolution", [&] { scene.mapping.screenPixelsPerInchX = 120; }, true},
        {"emptied", [&] { g.text.clear(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const void* before = g.layoutCache.get();
        // The first drawing after the change lays the text out when anything it depends on
        // changed, the second keeps its lines drawn, and the third draws them from what was kept.
        for (int drawing = 0; drawing < 3; ++drawing) {
            const void* last = g.layoutCache.get();
            const QImage kept = Kept(g, scene);
            EXPECT_EQ(kept, AsItComes(g, scene)) << "drawing " << drawing << picture(kept);
            EXPECT_NE(g.layoutCache.get(), nullptr);
            if (drawing == 0) {
                EXPECT_EQ(g.layoutCache.get() != before, step.laidOutAgain);
            }
            if (drawing == 2) {
                EXPECT_EQ(g.layoutCache.get(), last);
            }
        }
    }
}

// A copy of an object (duplicated, or kept by Undo) carries the layout, and its own changes do
// not reach the original's drawing.
TEST(KeptTextLayout, ACopyChangedOnItsOwnDrawsItsOwnText) {
    model::TextGeometry original{{0, 0, 2000, 600}, "Original"};
    const Scene scene;
    Kept(original, scene);
    Kept(original, scene);
    model::TextGeometry copy = original;
    EXPECT_EQ(copy.layoutCache.get(), original.layoutCache.get());
    copy.text = "Changed";
    EXPECT_EQ(Kept(copy, scene), AsItComes(copy, scene));
    EXPECT_EQ(Kept(original, scene), AsItComes(original, scene));
}

} // namespace
} // namespace quillet::render
