/*
 * Builds a column for each primary colour and turns the bar positions back into a colour. The bars
 * hold the value; the labels only follow them, and colour() reads the bars afresh each time.
 */
#include "shell/ColourBars.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

namespace quillet::shell {

namespace {

constexpr int kTop = 255;

} // namespace

// The widgets belong to parent, but the grid has no owner until the caller installs it through
// layout().
ColourBars::ColourBars(QWidget* parent, platform::Rgb start, std::function<void()> moved) {
    const struct {
        const char* name;
        const char* barId;
        const char* labelId;
        std::uint8_t value;
    } bars[] = {{"Red", "3001", "3102", start.red},
                {"Green", "3002", "3103", start.green},
                {"Blue", "3003", "3101", start.blue}};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        const auto& b = bars[i];
        auto* bar = new QScrollBar(Qt::Vertical, parent);
        bar->setObjectName(QString::fromLatin1(b.barId));
        bar->setRange(0, kTop);
        bar->setSingleStep(1);
        bar->setPageStep(16);
        // A value of 200 puts the bar at 55. It is set before the connection is made, so building
        // the bars never calls moved().
        bar->setValue(kTop - b.value);
        bar->setMinimumHeight(128);
        auto* label = new QLabel(QString::number(b.value), parent);
        label->setObjectName(QString::fromLatin1(b.labelId));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        auto* name = new QLabel(QString::fromLatin1(b.name), parent);
        name->setAlignment(Qt::AlignCenter);
        grid->addWidget(name, 0, i, Qt::AlignHCenter);
        grid->addWidget(bar, 1, i, Qt::AlignHCenter);
        grid->addWidget(label, 2, i, Qt::AlignHCenter);
        // The label is updated first, so moved() finds the number and the bar in agreement. The
        // handler doesn't use this object, and parent as context ends the connection with it.
        QObject::connect(bar, &QScrollBar::valueChanged, parent, [label, moved](int position) {
            label->setText(QString::number(kTop - position));
            moved();
        });
        m_bars[static_cast<std::size_t>(i)] = bar;
        m_labels[static_cast<std::size_t>(i)] = label;
    }
    m_layout = grid;
}

platform::Rgb ColourBars::colour() const {
    // The bar's range keeps the difference within 0 to 255, so the cast loses nothing.
    const auto value = [this](std::size_t i) { return static_cast<std::uint8_t>(kTop - m_bars[i]->value()); };
    return {value(0), value(1), value(2)};
}

// The labels stay enabled, as the swatches do.
void ColourBars::setEnabled(bool enabled) {
    for (QScrollBar* bar : m_bars) {
        bar->setEnabled(enabled);
    }
}

} // namespace quillet::shell
