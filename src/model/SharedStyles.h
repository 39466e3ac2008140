#pragma once
// The application-wide style tables: one realised pen, brush or font per distinct style for all
// open documents, and the stock default pen and hollow brush.

#include "model/OpenDocuments.h"
#include "model/StyleEntries.h"
#include "model/StyleRealiser.h"

#include <array>

namespace quillet::model {

struct SharedFontSlot {
    FontEntry entry;
    RealisedHandle screenFont = 0;
    RealisedHandle outputFont = 0;
};

struct SharedBrushSlot {
    BrushEntry entry;
    RealisedHandle brush = 0;
};

struct SharedPenSlot {
    PenEntry entry;
    RealisedHandle screenPen = 0;
    RealisedHandle outputPen = 0;
};

class SharedStyles {
public:
    // Makes the default pen (solid, one pixel, black) and the hollow brush through the realiser.
    explicit SharedStyles(StyleRealiser& realiser, int screenPixelsPerInchY = 96);
    // Destroys every platform object still realised.
    ~SharedStyles();
    SharedStyles(const SharedStyles&) = delete;
    SharedStyles& operator=(const SharedStyles&) = delete;

    StyleRealiser& realiser() const { return *m_realiser; }

    std::array<SharedFontSlot, 256> fonts{};
    std::array<SharedBrushSlot, 256> brushes{};
    std::array<SharedPenSlot, 256> pens{};
    RealisedHandle defaultPen = 0;
    RealisedHandle hollowBrush = 0;
    int screenPixelsPerInchY = 96;
    bool draftQuality = false; // the print dialog's draft option; new fonts use DRAFT quality while set
    OpenDocuments openDocuments;

private:
    StyleRealiser* m_realiser;
};

} // namespace quillet::model
