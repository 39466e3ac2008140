#pragma once
// The pictures of the library button bar: for each of the seven buttons a normal, a pressed and
// a disabled picture of 60 × 34 pixels, a raised light-grey face with an icon above the caption
// (sunk when pressed, icon and caption greyed when disabled). Drawn by our own code once, on
// first use, and shared by every bar.

#include <QImage>

namespace quillet::shell {

inline constexpr int kSymbolButtonCount = 7;
inline constexpr int kSymbolButtonPictureWidth = 60;
inline constexpr int kSymbolButtonPictureHeight = 34;

enum class SymbolButton { Prev = 0, Next, New, Clear, Copy, Search, Props };
enum class ButtonState { Normal, Pressed, Disabled };

// "Prev", "Next", "New", "Clear", "Copy", "Search", "Props".
const char* SymbolButtonCaption(SymbolButton button);
const QImage& SymbolButtonPicture(SymbolButton button, ButtonState state);

} // namespace quillet::shell
