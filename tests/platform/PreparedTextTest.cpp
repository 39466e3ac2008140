// Text kept as the pixels it sets: drawing a prepared text gives the pixels of drawing the text
// as it comes, for every font and string, and a prepared text never draws other text than the
// one asked for.
#include "Surface.h"

#include "platform/PreparedText.h"
#include "platform/PreparedTextCache.h"
#include "platform/RasterDc.h"
#include "platform/SpanPainter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

// Sets the name and height and leaves the other fields at the defaults of Font. Cases that need
// more change their own copy, as bold does below.
Font face(const char* name, int height) {
    Font f;
    f.faceName = name;
    f.height = height;
    return f;
}

// A row that gives no point is drawn at {7, 6}. The state function runs last in drawn(), so it may
// override the transparent background and the blue text set there.
struct Case {
    const char* name;
    Font font;
    const char* text;
    std::function<void(RasterDc&)> state; // set on both Dcs before drawing
    Point at{7, 6};
};

// The control-character text is split into several literals because a hex escape takes in every
// hex digit after it: written in one piece, the c after \x01 and the e after \x1F would become
// part of the escapes.
std::vector<Case> cases() {
    Font bold = face("Helv", -18);
    bold.weight = 700;
    bold.italic = true;
    Font decorated = face("Tms Rmn", 20);
    decorated.underline = true;
    decorated.strikeout = true;
    Font symbol = face("Symbol", -16);
    symbol.charSet = 2;
    Font japanese = face("Helv", -16);
    japanese.charSet = 128;
    const auto none = [](RasterDc&) {};
    return {
        {"plain", face("Helv", -18), "Hamburg 1979", none},
        {"bold italic", bold, "Wolf & Co.", none},
        {"underlined and struck out", decorated, "Quarterly figures", none},
        {"decorated control characters alone", decorated, "\x01", none},
        {"Windows-1252 bytes", face("Helv", -18), "\x80 \x95 \xE9t\xE9 \x9F \xAD", none},
        {"tabs, line feeds and control characters", face("Courier", -14),
         "a\tb\x01"
         "c\nd\x1F"
         "e\r",
         none},
        {"a symbol face", symbol, "abg \xA5\xAE", none},
        {"double-byte characters", japanese, "\x82\xA0\x82\xA2 ab \x82", none},
        {"opaque, centred on the reference point",
         face("Helv", -18),
         "centre",
         [](RasterDc& dc) {
             dc.setBackgroundMode(BackgroundMode::Opaque);
             dc.setBackgroundColour({255, 255, 0});
             dc.setTextAlign({TextHAlign::Center, TextVAlign::Baseline, false});
         },
         {120, 30}},
        {"clipped", face("Helv", -24), "Clipped text",
         [](RasterDc& dc) {
             dc.intersectClipRect({20, 10, 90, 26});
         }},
        {"partly off the surface", face("Helv", -30), "Over the edge", none, {-25, -9}},
        {"larger than the surface", face("Helv", -200), "Wg", none, {-40, -60}},
    };
}

QImage drawn(const Case& c, bool prepared) {
    QImage image = greySurface(260, 50);
    RasterDc dc(image);
    dc.selectFont(c.font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour({0, 0, 255});
    c.state(dc);
    // Preparing comes after the font and the case's state are set, so the prepared text is made
    // under the same settings as the text drawn as it comes.
    if (prepared) {
        const std::shared_ptr<const PreparedText> kept = dc.prepareText(c.text);
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns an image. After a failure the null simply goes on to preparedTextOut, which a
        // later test also calls with null.
        EXPECT_NE(kept, nullptr);
        dc.preparedTextOut(c.at, c.text, kept.get());
        dc.preparedTextOut(c.at, c.text, kept.get()); // drawn twice: the same pixels again
    } else {
        dc.textOut(c.at, c.text);
    }
    return image;
}

TEST(PreparedText, DrawsThePixelsOfTheTextDrawnAsItComes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const QImage expected = drawn(c, false);
        // Two blank images would compare equal, so a case that paints nothing has to fail here
        // instead of passing unnoticed.
        ASSERT_NE(paintedExtent(expected), Extent{}) << "the case draws nothing";
        const QImage image = drawn(c, true);
        int differing = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                differing += image.pixel(x, y) != expected.pixel(x, y);
                // The count already includes this pixel, so the first two differences (counts 1
                // and 2) are printed with their colours and from the third on they are only
                // counted.
                if (image.pixel(x, y) != expected.pixel(x, y) && differing < 3) {
                    ADD_FAILURE() << x << "," << y << " " << std::hex << image.pixel(x, y) << " "
                                  << expected.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(differing, 0) << picture(image) << picture(expected);
    }
}

// What was prepared for other bytes, another font or another size is not drawn: the Dc draws
// the text it is asked for.
TEST(PreparedText, APreparedTextOfOtherBytesOrAnotherFontDrawsTheTextAskedFor) {
    // Each change makes the prepared "Hamburg" unfit in one way: by its bytes, its weight or its
    // size. "Hamburh" is also seven bytes long, so comparing lengths would not tell the two apart.
    struct Change {
        const char* name;
        const char* text;
        std::function<void(RasterDc&)> change;
    } changes[] = {
        {"other bytes of the same length", "Hamburh", [](RasterDc&) {}},
        {"bold", "Hamburg",
         [](RasterDc& dc) {
             Font f = face("Helv", -18);
             f.weight = 700;
             dc.selectFont(f);
         }},
        {"a mapping that doubles the size", "Hamburg",
         [](RasterDc& dc) {
             // The font is not selected again. One logical unit now spans two device pixels, so
             // the same request of -18 has to come out twice as large through the mapping alone.
             dc.setMapMode(MapMode::Anisotropic);
             dc.setWindowExtent({1, 1});
             dc.setViewportExtent({2, 2});
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        QImage expected = greySurface(260, 50);
        {
            // The reference has the change in force from the start and never meets a prepared
            // text.
            RasterDc dc(expected);
            dc.selectFont(face("Helv", -18));
            c.change(dc);
            dc.textOut({4, 4}, c.text);
        }
        QImage image = greySurface(260, 50);
        RasterDc dc(image);
        dc.selectFont(face("Helv", -18));
        // Prepared before the change is applied, so that what is kept belongs to the old state
        // when it is offered for drawing.
        const std::shared_ptr<const PreparedText> kept = dc.prepareText("Hamburg");
        ASSERT_NE(kept, nullptr);
        c.change(dc);
        dc.preparedTextOut({4, 4}, c.text, kept.get());
        EXPECT_EQ(image, expected) << picture(image);
    }
}

TEST(PreparedText, TextTooLargeToKeepIsNotPreparedAndStillDrawn) {
    const std::string text(400, 'W');
    QImage expected = greySurface(100, 60);
    {
        RasterDc dc(expected);
        dc.selectFont(face("Helv", -2000));
        dc.textOut({-30, -400}, text);
    }
    QImage image = greySurface(100, 60);
    RasterDc dc(image);
    dc.selectFont(face("Helv", -2000));
    const std::shared_ptr<const PreparedText> kept = dc.prepareText(text);
    EXPECT_EQ(kept, nullptr);
    // The pointer is null here: the call must fall back to drawing the bytes directly.
    dc.preparedTextOut({-30, -400}, text, kept.get());
    EXPECT_EQ(image, expected);
}

// A string is prepared the second time it is asked for in a font, and then found by every Dc
// that asks, until the font or the bytes differ.
TEST(PreparedText, TheSharedCachePreparesAStringOnItsSecondAskAndKeepsIt) {
    // The cache is reached without an object and outlives this Dc. The first asks below return
    // null only if nothing earlier in the process asked for the same strings in the same font.
    QImage image = greySurface(100, 30);
    RasterDc dc(image);
    dc.selectFont(face("Helv", -18));
    int made = 0;
    // The callback runs only when the cache decides to prepare, so made counts the preparations.
    // Passing true for now asks for one on the first ask.
    const auto ask = [&](const DeviceFontRequest& request, std::string_view bytes, bool now = false) {
        return PreparedTextCache::find(request, bytes, now, [&] {
            ++made;
            return dc.prepareText(bytes);
        });
    };
    const DeviceFontRequest helv18{face("Helv", -18), -18, 0};
    DeviceFontRequest bold = helv18;
    bold.font.weight = 700;
    EXPECT_EQ(ask(helv18, "Shared label"), nullptr);
    EXPECT_EQ(made, 0);
    const std::shared_ptr<const PreparedText> second = ask(helv18, "Shared label");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(made, 1);
    // Compares pointers, not contents: the very same object must come back, with no further
    // preparation.
    EXPECT_EQ(ask(helv18, "Shared label"), second);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ask(bold, "Shared label"), nullptr); // another font: asked for the first time
    EXPECT_EQ(ask(helv18, "Shared labels"), nullptr);
    EXPECT_NE(ask(helv18, "Asked once, made now", true), nullptr);
    // One preparation came from the second ask for "Shared label" and one from the ask with now
    // set. The asks that returned null made none.
    EXPECT_EQ(made, 2);
}

// One prepared text painted by several threads at once, each into its own surface.
TEST(PreparedText, SeveralThreadsPaintOnePreparedTextAtOnce) {
    QImage expected = greySurface(200, 40);
    std::shared_ptr<const PreparedText> kept;
    {
        RasterDc dc(expected);
        dc.selectFont(face("Helv", -18));
        kept = dc.prepareText("Parallel bands");
        // The threads call paint() with 3 and 20, so the reference must put its left end and its
        // baseline on that same point.
        dc.setTextAlign({TextHAlign::Left, TextVAlign::Baseline, false});
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.textOut({3, 20}, "Parallel bands"); // black, on the baseline at 20
    }
    ASSERT_NE(kept, nullptr);
    std::vector<QImage> images;
    for (int i = 0; i < 4; ++i) {
        images.push_back(greySurface(200, 40));
    }
    std::vector<std::thread> threads;
    for (QImage& image : images) {
        auto* bits = reinterpret_cast<std::uint32_t*>(image.bits()); // detached before the threads start
        // The pointer is captured by value because it ends with each pass of the loop. The
        // prepared text is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([bits, &kept] {
            SpanPainter spans(bits, 200, 200, 40);
            spans.setClip({{0, 0, 200, 40}});
            // CopyPen overwrites, so fifty rounds leave the pixels of one while keeping the
            // threads at work side by side for longer.
            for (int i = 0; i < 50; ++i) {
                kept->paint(spans, 3, 20, Paint::solid(0x000000, RasterOp::CopyPen));
            }
        });
    }
    // Joined before the images are read. A thread still joinable when the vector is destroyed
    // would end the program.
    for (std::thread& t : threads) {
        t.join();
    }
    for (const QImage& image : images) {
        EXPECT_EQ(image, expected) << picture(image);
    }
}

} // namespace
} // namespace quillet::platform
