#pragma once
// The "Fill Color" dialog: transparent or opaque, one of seven fills (solid and six hatches, each
// beside its swatch) and the colour on three bars. Controls by object name: "3004" Transparent,
// "3005" Opaque, "3013" to "3019" the fills, "3006" to "3012" their swatches, the colour bars of
// ColourBars, "1" OK (default), "2" Cancel. While Transparent is checked the fills and the bars
// are disabled.

#include "edit/StyleCommands.h"

#include <QDialog>

#include <array>
#include <memory>

class QRadioButton;

namespace quillet::shell {

class ColourBars;
class SampleButton;

class FillColorDialog final : public QDialog {
public:
    // choice is read now and written on OK; it must outlive the dialog.
    FillColorDialog(QWidget* owner, edit::FillChoice& choice, int pixelsPerInch);
    ~FillColorDialog() override;

private:
    void setOpaque(bool opaque);
    void accept() override;

    edit::FillChoice& m_choice;
    QRadioButton* m_transparent = nullptr;
    std::array<QRadioButton*, 7> m_fills{};
    std::array<SampleButton*, 7> m_swatches{};
    std::unique_ptr<ColourBars> m_bars;
};

// Runs the dialog modally: true for OK.
bool RunFillColorDialog(QWidget* owner, edit::FillChoice& choice, int pixelsPerInch);

} // namespace quillet::shell
