// The arithmetic of scrolling: the delta of each scroll code, the clamped origin and the thumb.

#include "view/ScrollArithmetic.h"

#include <gtest/gtest.h>

namespace quillet::view {
namespace {

TEST(ScrollArithmetic, DeltasAndClamping) {
    constexpr int kPageWidth = 12240;
    const int span = kPageWidth - 9600;
    EXPECT_EQ(ScrollDelta(ScrollCode::LineDown, 9600, span, 0, 0), 600);
    EXPECT_EQ(ScrollDelta(ScrollCode::LineUp, 9600, span, 0, 0), -600);
    EXPECT_EQ(ScrollDelta(ScrollCode::PageDown, 9600, span, 0, 0), 9600);
    EXPECT_EQ(ScrollDelta(ScrollCode::ThumbPosition, 9600, span, 50, 0), span / 2);
    EXPECT_EQ(ScrollDelta(ScrollCode::ThumbTrack, 9600, span, 50, 0), std::nullopt);
    EXPECT_EQ(ClampedOrigin(0, 9600, kPageWidth, 9600), span);
    EXPECT_EQ(ClampedOrigin(100, -600, kPageWidth, 9600), 0);
    // A view wider than the page has no bar and always scrolls back to 0.
    EXPECT_FALSE(HasScrollBar(13000, kPageWidth));
    EXPECT_EQ(ClampedOrigin(300, 600, kPageWidth, 13000), 0);
    // Exactly as wide as the page: a bar with its thumb at 0.
    EXPECT_TRUE(HasScrollBar(kPageWidth, kPageWidth));
    EXPECT_EQ(Thumb(0, 0), 0);
    EXPECT_EQ(Thumb(1320, span), 50);
}

} // namespace
} // namespace quillet::view
