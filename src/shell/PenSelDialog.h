#pragma once
// The "Line Style" dialog: one of five dashes, each beside its sample, the colour on three bars
// and the width on a horizontal bar. Controls by object name: "4001" to "4005" the dashes,
// "4008" to "4012" their samples, the colour bars of ColourBars, "4020" the width bar (1 to 360
// LogicalUnits, page step 17) with its label "3104", "1" OK (default), "2" Cancel. The samples
// show the colour and width of the bars as the renderer's pens draw them.

#include "edit/StyleCommands.h"

#include <QDialog>

#include <array>
#include <memory>

class QRadioButton;
class QScrollBar;

namespace quillet::shell {

class ColourBars;
class SampleButton;

class PenSelDialog final : public QDialog {
public:
    // choice is read now and written on OK; it must outlive the dialog.
    PenSelDialog(QWidget* owner, edit::LineChoice& choice, int pixelsPerInch);
    ~PenSelDialog() override;

private:
    void redrawSamples();
    void accept() override;

    edit::LineChoice& m_choice;
    std::array<QRadioButton*, 5> m_dashes{};
    std::array<SampleButton*, 5> m_samples{};
    QScrollBar* m_width = nullptr;
    std::unique_ptr<ColourBars> m_bars;
};

// Runs the dialog modally: true for OK.
bool RunPenSelDialog(QWidget* owner, edit::LineChoice& choice, int pixelsPerInch);

} // namespace quillet::shell
