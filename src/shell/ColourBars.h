#pragma once
// The red, green and blue scroll bars of the fill and line dialogs: vertical bars 3001, 3002 and
// 3003 over 0 to 255, line step 1, page step 16, whose position is 255 minus the value so that
// the top means full intensity, each with its value label (3102 red, 3103 green, 3101 blue).

#include "platform/DcTypes.h"

#include <QObject>

#include <array>
#include <functional>

class QLabel;
class QLayout;
class QScrollBar;
class QWidget;

namespace quillet::shell {

class ColourBars {
public:
    // Made on parent; moved() is called after every change of a bar's position.
    ColourBars(QWidget* parent, platform::Rgb start, std::function<void()> moved);
    // The three bars side by side, each over its name and under its value label.
    QLayout* layout() const { return m_layout; }
    platform::Rgb colour() const;
    void setEnabled(bool enabled);

private:
    std::array<QScrollBar*, 3> m_bars{};
    std::array<QLabel*, 3> m_labels{};
    QLayout* m_layout = nullptr;
};

} // namespace quillet::shell
