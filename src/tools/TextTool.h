#pragma once
// The Text tool: a box dragged with the inverting band becomes an empty Text object in the
// document's current font, and its text is then typed in place in an edit box over it.

#include "tools/ShapeTool.h"

namespace quillet::tools {

class TextTool final : public DragShapeTool {
public:
    using DragShapeTool::DragShapeTool;

private:
    // A box without width or height makes nothing; otherwise the empty text is made and editing
    // begins. It is not selected and not recorded for Undo.
    void finish(ToolView& view, model::Point anchor, model::Point last) override;
    model::ObjectType objectType() const override { return model::ObjectType::Text; }
    void constrain(model::Point, model::Point&, bool) const override {}
    void drawShape(const render::ViewMapping& m, platform::Dc& dc, model::Point anchor,
                   model::Point last) const override;
    model::Geometry geometry(model::Point anchor, model::Point last) const override;
};

} // namespace quillet::tools
