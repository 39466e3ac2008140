// The realiser hands out handles for the model's style requests and looks them up as Dc values.
#include "platform/QtStyleRealiser.h"

#include <gtest/gtest.h>

namespace quillet::platform {
namespace {

TEST(QtStyleRealiser, HandlesGiveBackTheStylesAsDcValues) {
    QtStyleRealiser realiser;
    // The request gives the width first and the colour as three loose numbers; the Dc's Pen
    // compared below starts with the style and holds an Rgb.
    const auto pen = realiser.createPen({1, model::PenStyle::DashDot, 10, 20, 30});
    const auto wide = realiser.createPen({4, model::PenStyle::InsideFrame, 0, 0, 0});
    const auto brush = realiser.createBrush({model::BrushKind::BackDiagonal, 255, 0, 0});
    const auto hollow = realiser.createBrush({model::BrushKind::Hollow, 0, 0, 0});
    model::FontRequest request;
    request.faceName = "Helv";
    request.height = 13;
    request.weight = 700;
    request.quality = model::FontQuality::Draft;
    const auto font = realiser.createFont(request);
    // Zero is kept for "no handle", as the lookup of pen 0 below shows, so no created object may
    // get it.
    for (const auto h : {pen, wide, brush, hollow, font}) {
        EXPECT_NE(h, 0u);
    }
    // Stops the test on null, because the next line dereferences the result.
    ASSERT_NE(realiser.pen(pen), nullptr);
    EXPECT_EQ(*realiser.pen(pen), (Pen{PenStyle::DashDot, 1, {10, 20, 30}}));
    EXPECT_EQ(*realiser.pen(wide), (Pen{PenStyle::InsideFrame, 4, kBlack}));
    EXPECT_EQ(*realiser.brush(brush), Brush::hatched(Hatch::BackDiagonal, {255, 0, 0}));
    EXPECT_EQ(realiser.brush(hollow)->style, BrushStyle::Hollow);
    ASSERT_NE(realiser.font(font), nullptr);
    EXPECT_EQ(realiser.font(font)->height, 13);
    EXPECT_EQ(realiser.font(font)->weight, 700);
    EXPECT_EQ(realiser.font(font)->quality, FontQuality::Draft);
    // A handle of one kind is no handle of another.
    EXPECT_EQ(realiser.brush(pen), nullptr);
    EXPECT_EQ(realiser.font(brush), nullptr);
    EXPECT_EQ(realiser.pen(0), nullptr);
    // The failed lookups above neither add nor remove anything: the five created objects remain.
    EXPECT_EQ(realiser.liveCount(), 5u);

    realiser.destroyPen(pen);
    realiser.destroyPen(pen); // twice: nothing more happens
    // A font handle given to destroyBrush must leave the font alive.
    realiser.destroyBrush(font);
    EXPECT_EQ(realiser.pen(pen), nullptr);
    EXPECT_NE(realiser.font(font), nullptr);
    // Five less the one pen: neither the repeated destroyPen nor the destroyBrush of another kind
    // may lower the count.
    EXPECT_EQ(realiser.liveCount(), 4u);
    realiser.destroyPen(wide);
    realiser.destroyBrush(brush);
    realiser.destroyBrush(hollow);
    realiser.destroyFont(font);
    EXPECT_EQ(realiser.liveCount(), 0u);
}

} // namespace
} // namespace quillet::platform
