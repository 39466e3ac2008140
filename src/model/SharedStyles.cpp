/*
 * Makes the two stock objects along with the tables and destroys whatever handles are still held
 * when the tables go, all through one realiser, which is kept by pointer and so must outlive them.
 */
#include "model/SharedStyles.h"

namespace quillet::model {

SharedStyles::SharedStyles(StyleRealiser& realiser, int ppiY)
    : screenPixelsPerInchY(ppiY), m_realiser(&realiser) {
    defaultPen = realiser.createPen(PenRequest{1, PenStyle::InsideFrame, 0, 0, 0});
    hollowBrush = realiser.createBrush(BrushRequest{BrushKind::Hollow, 0, 0, 0});
}

SharedStyles::~SharedStyles() {
    for (SharedFontSlot& slot : fonts) {
        // A slot may hold one variant without the other, so each handle is tested by itself; 0
        // means nothing was realised.
        if (slot.screenFont != 0) {
            m_realiser->destroyFont(slot.screenFont);
        }
        if (slot.outputFont != 0) {
            m_realiser->destroyFont(slot.outputFont);
        }
    }
    for (SharedBrushSlot& slot : brushes) {
        if (slot.brush != 0) {
            m_realiser->destroyBrush(slot.brush);
        }
    }
    for (SharedPenSlot& slot : pens) {
        if (slot.screenPen != 0) {
            m_realiser->destroyPen(slot.screenPen);
        }
        if (slot.outputPen != 0) {
            m_realiser->destroyPen(slot.outputPen);
        }
    }
    // The stock handles are 0 when the realiser could not make them.
    if (defaultPen != 0) {
        m_realiser->destroyPen(defaultPen);
    }
    if (hollowBrush != 0) {
        m_realiser->destroyBrush(hollowBrush);
    }
}

} // namespace quillet::model
