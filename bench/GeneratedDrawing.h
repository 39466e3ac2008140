#pragma once
// Generated drawings of mixed objects for the benchmarks.

#include "model/DocumentView.h"
#include "model/DrawingDocument.h"

#include <cstddef>

namespace quillet::bench {

// Fills the document with n objects cycling through every type (small point lists, short texts,
// a small bitmap and metafile, a symbol with two children), with a handful of styles, every object
// selected, and groups numbered 1..groups.
void FillMixed(model::DrawingDocument& document, std::size_t n, std::size_t groups = 0);

// A view that shows nothing: deletion needs one.
class NullView final : public model::DocumentView {
public:
    explicit NullView(model::DrawingDocument& d) : m_doc(d) {}
    model::DrawingDocument& document() override { return m_doc; }
    void invalidateObjectArea(const model::DrawObject&) override {}
    void invalidateSelectionHandles(const model::Rect&) override {}
    void documentChanged() override {}

private:
    model::DrawingDocument& m_doc;
};

} // namespace quillet::bench
