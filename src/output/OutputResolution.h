#pragma once
// The document's output fields set for drawing at a device's resolution while this lives: the
// output resolution, with output fonts and pens made for it. The output mode itself is the
// caller's to switch (printing leaves it off between copies); it is restored with the rest.

#include "model/DrawingDocument.h"

#include <cstdint>

namespace quillet::output {

class OutputResolution {
public:
    OutputResolution(model::DrawingDocument& document, int pixelsPerInchX, int pixelsPerInchY);
    ~OutputResolution();
    OutputResolution(const OutputResolution&) = delete;
    OutputResolution& operator=(const OutputResolution&) = delete;

private:
    model::DrawingDocument& m_document;
    std::int16_t m_mode, m_x, m_y;
};

} // namespace quillet::output
