#pragma once
// The button bar of a library window: seven buttons of 62 × 36 pixels side by side, each
// overlapping the next by its one-pixel border, showing its normal, pressed or disabled picture.
// A click hands the button to the bar's owner. Child id 6; the buttons are named by their ids,
// "256" (Prev) to "262" (Props).

#include "shell/SymbolButtonPictures.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>

namespace quillet::shell {

inline constexpr int kSymbolButtonWidth = 62;
inline constexpr int kSymbolButtonHeight = 36;
inline constexpr int kFirstSymbolButtonId = 256;

class SymbolButtonWidget final : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButtonWidget(SymbolButton button, QWidget* parent);
    SymbolButton button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolButton m_button;
};

class SymbolButtonBar final : public QWidget {
    Q_OBJECT
public:
    SymbolButtonBar(std::function<void(SymbolButton)> clicked, QWidget* parent);
    void setButtonEnabled(SymbolButton button, bool enabled);
    SymbolButtonWidget* buttonWidget(SymbolButton button) const;

private:
    std::array<SymbolButtonWidget*, kSymbolButtonCount> m_buttons{};
};

} // namespace quillet::shell
