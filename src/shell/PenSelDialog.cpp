/*
 * Lets the user try out a line style in the controls and copies it to the caller's LineChoice on
 * OK only. The radio buttons, the width bar and the ColourBars object hold the pending state. The
 * sample buttons keep no copy of it: their draw callbacks read width and colour when they run, so
 * a change only has to reach redrawSamples. The constructor reads m_choice and accept writes it,
 * which is why Cancel needs no undo.
 */
#include "shell/PenSelDialog.h"

#include "edit/StyleSamples.h"
#include "shell/CentreDialog.h"
#include "shell/ColourBars.h"
#include "shell/SampleButton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::shell {

namespace {

// The position in this list is the dash value stored in LineChoice, so "Dash-Dot" is 3. Order and
// length must agree with m_dashes and m_samples.
constexpr const char* kDashNames[] = {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot"};
constexpr QSize kSampleSize{96, 24};
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 360;

} // namespace

PenSelDialog::PenSelDialog(QWidget* owner, edit::LineChoice& choice, int pixelsPerInch)
    : QDialog(owner), m_choice(choice) {
    setWindowTitle(QStringLiteral("Line Style"));
    // The callback can run before the samples exist: m_samples starts as null pointers, which
    // redrawSamples skips.
    m_bars = std::make_unique<ColourBars>(this, platform::Rgb{choice.red, choice.green, choice.blue},
                                          [this] { redrawSamples(); });

    auto* dashes = new QGroupBox(this);
    auto* dashGrid = new QGridLayout(dashes);
    auto* dashGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < m_dashes.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* radio = new QRadioButton(QString::fromLatin1(kDashNames[i]), dashes);
        radio->setObjectName(QString::number(4001 + row));
        dashGroup->addButton(radio, row);
        const auto dash = static_cast<std::uint16_t>(i);
        // The callback holds its dash by value but looks up m_width when it draws. The scroll bar
        // is made only after this loop, so no sample may be drawn before the constructor has got
        // that far.
        auto* sample = new SampleButton(
            kSampleSize,
            [this, dash, pixelsPerInch](platform::Dc& dc, platform::Size item) {
                edit::DrawDashSample(dc, item, dash, static_cast<std::uint16_t>(m_width->value()),
                                     m_bars->colour(), pixelsPerInch);
            },
            pixelsPerInch, dashes);
        sample->setObjectName(QString::number(4008 + row));
        dashGrid->addWidget(radio, row, 0);
        dashGrid->addWidget(sample, row, 1);
        m_dashes[i] = radio;
        m_samples[i] = sample;
    }
    // A dash outside the list checks "Solid"; OK then stores 0 in place of the odd value.
    m_dashes[choice.dash < m_dashes.size() ? choice.dash : 0]->setChecked(true);

    m_width = new QScrollBar(Qt::Horizontal, this);
    m_width->setObjectName(QStringLiteral("4020"));
    m_width->setRange(kMinWidth, kMaxWidth);
    m_width->setSingleStep(1);
    m_width->setPageStep(17);
    // The stored width is brought into the bar's range, so 0 shows as 1 and 500 as 360. OK writes
    // back the bar's value, even if the user never moved it.
    m_width->setValue(std::clamp<int>(choice.width, kMinWidth, kMaxWidth));
    m_width->setMinimumWidth(180);
    auto* widthLabel = new QLabel(QString::number(m_width->value()), this);
    widthLabel->setObjectName(QStringLiteral("3104"));
    // Room for four digits keeps the row from shifting as the number grows from 1 to 360.
    widthLabel->setMinimumWidth(widthLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    connect(m_width, &QScrollBar::valueChanged, this, [this, widthLabel](int width) {
        widthLabel->setText(QString::number(width));
        redrawSamples();
    });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PenSelDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(QStringLiteral("Width:"), this));
    widthRow->addWidget(m_width, 1);
    widthRow->addWidget(widthLabel);
    auto* left = new QVBoxLayout;
    left->addWidget(dashes);
    left->addLayout(widthRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* right = new QVBoxLayout;
    right->addLayout(m_bars->layout());
    right->addStretch();
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    adjustSize();
    CentreDialog(this);
}

// Defined here because deleting m_bars needs the complete ColourBars type, which the header only
// declares.
PenSelDialog::~PenSelDialog() = default;

void PenSelDialog::redrawSamples() {
    for (SampleButton* sample : m_samples) {
        if (sample) {
            sample->update();
        }
    }
}

// The only place that writes m_choice. The width fits 16 bits because the bar stops at 360, and if
// no dash were checked the old one would stay. The result 1 is what RunPenSelDialog takes for OK.
void PenSelDialog::accept() {
    const platform::Rgb colour = m_bars->colour();
    m_choice.red = colour.red;
    m_choice.green = colour.green;
    m_choice.blue = colour.blue;
    m_choice.width = static_cast<std::uint16_t>(m_width->value());
    for (std::size_t i = 0; i < m_dashes.size(); ++i) {
        if (m_dashes[i]->isChecked()) {
            m_choice.dash = static_cast<std::uint16_t>(i);
        }
    }
    done(1);
}

bool RunPenSelDialog(QWidget* owner, edit::LineChoice& choice, int pixelsPerInch) {
    PenSelDialog dialog(owner, choice, pixelsPerInch);
    return dialog.exec() == 1;
}

} // namespace quillet::shell
