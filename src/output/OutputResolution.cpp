/*
 * Switches a document to a device's resolution for the length of a scope and puts its earlier
 * output fields back at the end.
 */
#include "output/OutputResolution.h"

#include "model/SharedStyles.h"
#include "model/StyleTables.h"

namespace quillet::output {

OutputResolution::OutputResolution(model::DrawingDocument& document, int pixelsPerInchX, int pixelsPerInchY)
    : m_document(document), m_mode(document.outputMode), m_x(document.outputPixelsPerInchX),
      m_y(document.outputPixelsPerInchY) {
    // The fields hold 16 bits, so callers must stay within 32767: 40000 would turn into −25536.
    // They are set before the fonts and pens, which are made for them.
    document.outputPixelsPerInchX = static_cast<std::int16_t>(pixelsPerInchX);
    document.outputPixelsPerInchY = static_cast<std::int16_t>(pixelsPerInchY);
    model::CreateOutputFonts(document);
    model::CreateOutputPens(document);
}

OutputResolution::~OutputResolution() {
    model::DeleteOutputFonts(m_document.shared());
    model::DeleteOutputPens(m_document.shared());
    m_document.outputMode = m_mode;
    m_document.outputPixelsPerInchX = m_x;
    m_document.outputPixelsPerInchY = m_y;
}

} // namespace quillet::output
