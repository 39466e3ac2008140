/*
 * Edits a FillChoice through radio buttons and colour bars, writing to it only in accept, so
 * Cancel leaves it as it was. The swatches paint with the bars' current colour, and the bars'
 * callback repaints them when it runs. One index ties a fill together: its name, its radio button,
 * its swatch and the hatch value stored.
 */
#include "shell/FillColorDialog.h"

#include "edit/StyleSamples.h"
#include "shell/CentreDialog.h"
#include "shell/ColourBars.h"
#include "shell/SampleButton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet::shell {

namespace {

// The position is the hatch value drawn and stored, so reordering the names would mislabel the
// fills. There must be one for each element of m_fills.
constexpr const char* kFillNames[] = {"Solid",         "Back Diagonal", "Cross",   "Diag. Cross",
                                      "Fwd. Diagonal", "Horizontal",    "Vertical"};
constexpr QSize kSwatchSize{48, 24};

} // namespace

FillColorDialog::FillColorDialog(QWidget* owner, edit::FillChoice& choice, int pixelsPerInch)
    : QDialog(owner), m_choice(choice) {
    setWindowTitle(QStringLiteral("Fill Color"));
    // The callback uses every swatch pointer, and these are null until the loop below has run, so
    // it must not be called before then.
    m_bars = std::make_unique<ColourBars>(this, platform::Rgb{choice.red, choice.green, choice.blue}, [this] {
        for (SampleButton* swatch : m_swatches) {
            swatch->update();
        }
    });

    auto* mode = new QGroupBox(this);
    auto* modeLayout = new QHBoxLayout(mode);
    m_transparent = new QRadioButton(QStringLiteral("Transparent"), mode);
    auto* opaque = new QRadioButton(QStringLiteral("Opaque"), mode);
    m_transparent->setObjectName(QStringLiteral("3004"));
    opaque->setObjectName(QStringLiteral("3005"));
    modeLayout->addWidget(m_transparent);
    modeLayout->addWidget(opaque);

    auto* fills = new QGroupBox(this);
    auto* fillGrid = new QGridLayout(fills);
    auto* fillGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < m_fills.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* radio = new QRadioButton(QString::fromLatin1(kFillNames[i]), fills);
        // Row 2, "Cross", gets the radio button "3015" and the swatch "3008".
        radio->setObjectName(QString::number(3013 + row));
        fillGroup->addButton(radio, row);
        const auto hatch = static_cast<std::uint16_t>(i);
        // The hatch is captured by value for each swatch, while the colour is read at each
        // painting, so an update is enough to show a new one.
        auto* swatch = new SampleButton(
            kSwatchSize,
            [this, hatch](platform::Dc& dc, platform::Size item) {
                edit::DrawFillSwatch(dc, item, hatch, m_bars->colour());
            },
            pixelsPerInch, fills);
        swatch->setObjectName(QString::number(3006 + row));
        fillGrid->addWidget(radio, row, 0);
        fillGrid->addWidget(swatch, row, 1);
        m_fills[i] = radio;
        m_swatches[i] = swatch;
    }
    // A hatch outside the list, such as 9, selects "Solid", and OK then stores 0.
    m_fills[choice.hatch < m_fills.size() ? choice.hatch : 0]->setChecked(true);
    (choice.transparent ? m_transparent : opaque)->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FillColorDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    // Watching one button is enough: the two exclude each other, so this one toggles on either
    // change. The initial state was set before the connection, hence the direct setOpaque call
    // below.
    connect(opaque, &QRadioButton::toggled, this, &FillColorDialog::setOpaque);

    auto* left = new QVBoxLayout;
    left->addWidget(mode);
    left->addWidget(fills);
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

    setOpaque(!choice.transparent);
    adjustSize();
    CentreDialog(this);
}

// Defined here because destroying the unique_ptr needs the complete ColourBars, which the header
// only declares.
FillColorDialog::~FillColorDialog() = default;

void FillColorDialog::setOpaque(bool opaque) {
    for (QRadioButton* fill : m_fills) {
        fill->setEnabled(opaque);
    }
    m_bars->setEnabled(opaque);
}

// Disabled radio buttons keep their check, so the hatch and colour are stored for a transparent
// choice too.
void FillColorDialog::accept() {
    m_choice.transparent = m_transparent->isChecked();
    const platform::Rgb colour = m_bars->colour();
    m_choice.red = colour.red;
    m_choice.green = colour.green;
    m_choice.blue = colour.blue;
    for (std::size_t i = 0; i < m_fills.size(); ++i) {
        if (m_fills[i]->isChecked()) {
            m_choice.hatch = static_cast<std::uint16_t>(i);
        }
    }
    done(1);
}

bool RunFillColorDialog(QWidget* owner, edit::FillChoice& choice, int pixelsPerInch) {
    FillColorDialog dialog(owner, choice, pixelsPerInch);
    return dialog.exec() == 1;
}

} // namespace quillet::shell
