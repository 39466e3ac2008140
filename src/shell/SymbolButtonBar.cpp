/*
 * Builds the bar as a row of fixed-size buttons and passes each click on to one callback, with the
 * button's enumerator as its argument. The enumerator also serves as the index into the bar's
 * array and as the offset of the button's id.
 */
#include "shell/SymbolButtonBar.h"

#include <QPainter>

namespace quillet::shell {

SymbolButtonWidget::SymbolButtonWidget(SymbolButton button, QWidget* parent)
    : QAbstractButton(parent), m_button(button) {
    setObjectName(QString::number(kFirstSymbolButtonId + static_cast<int>(button)));
    setText(QString::fromLatin1(SymbolButtonCaption(button)));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSymbolButtonWidth, kSymbolButtonHeight);
}

// A one-pixel black border around the picture of the present state.
void SymbolButtonWidget::paintEvent(QPaintEvent*) {
    // Disabled is tested first, so a button disabled while held down shows greyed, not sunk.
    const ButtonState state = !isEnabled() ? ButtonState::Disabled
                              : isDown()   ? ButtonState::Pressed
                                           : ButtonState::Normal;
    QPainter p(this);
    // The black fill stays visible only as the border: 62 × 36 less one pixel on each side is the
    // picture's 60 × 34.
    p.fillRect(rect(), Qt::black);
    p.drawImage(1, 1, SymbolButtonPicture(m_button, state));
}

SymbolButtonBar::SymbolButtonBar(std::function<void(SymbolButton)> clicked, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("6"));
    setAutoFillBackground(true);
    for (int i = 0; i < kSymbolButtonCount; ++i) {
        const auto button = static_cast<SymbolButton>(i);
        auto* widget = new SymbolButtonWidget(button, this);
        // A step of 61 puts the buttons at 0, 61, 122 and so on to 366, so neighbours share a
        // border column. The y of -1 leaves the top border outside the bar, where it is clipped.
        widget->move((kSymbolButtonWidth - 1) * i, -1);
        connect(widget, &QAbstractButton::clicked, this, [clicked, button] { clicked(button); });
        m_buttons[static_cast<std::size_t>(i)] = widget;
    }
}

void SymbolButtonBar::setButtonEnabled(SymbolButton button, bool enabled) {
    buttonWidget(button)->setEnabled(enabled);
}

SymbolButtonWidget* SymbolButtonBar::buttonWidget(SymbolButton button) const {
    return m_buttons.at(static_cast<std::size_t>(button));
}

} // namespace quillet::shell
