#include "tools/TextTool.h"

#include "edit/Selection.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "platform/Prompter.h"
#include "render/MappedPrimitives.h"
#include "tools/MouseRouting.h"
#include "tools/ToolView.h"

#include <algorithm>

namespace quillet::tools {

namespace {

model::Rect NormalisedBox(model::Point a, model::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

void TextTool::leftDown(ToolView& view, const ToolPoints& p) {
    edit::DeselectAll(view);
    m_state = State::Dragging;
    SetToolDragActive(true);
    m_anchor = m_last = p.snapped;
    view.setCapture(true);
    drawBand(view);
}

void TextTool::mouseMove(ToolView& view, const ToolPoints& p) {
    if (m_state == State::Dragging && ToolDragActive() && p.snapped != m_last) {
        drawBand(view);
        AutoScrollToPoint(view, p.snapped);
        m_last = p.snapped;
        drawBand(view);
    }
    view.setCursor(CursorKind::Cross);
}

void TextTool::leftUp(ToolView& view, const ToolPoints& p) {
    static_cast<void>(p); // the box ends at the last point a move stored
    if (m_state != State::Dragging) {
        return;
    }
    m_state = State::Idle;
    SetToolDragActive(false);
    view.setCapture(false);
    drawBand(view);
    const model::Rect box = NormalisedBox(m_anchor, m_last);
    if (box.left == box.right || box.top == box.bottom) {
        return;
    }
    model::DrawingDocument& document = view.document();
    const model::CurrentFont& font = document.currentFont;
    const auto index = model::FindOrAddFont(document, model::FaceNameString(font.faceName), font.pointSize,
                                            font.styleBits, font.pitchAndFamily, font.charSet);
    // A full font table cannot give the object the current font: no object is made then.
    model::DrawObject* object = index ? model::CreateObject(document, model::ObjectType::Text) : nullptr;
    if (!object) {
        model::ReclaimFonts(document);
        view.prompter().ask("Quillet", "Out Of Memory", platform::PromptButtons::Ok,
                            platform::PromptIcon::Stop);
        return;
    }
    object->pen = *index;
    object->geometry = model::TextGeometry{box, {}};
    view.beginTextEdit(*object, std::nullopt);
    model::ReclaimFonts(document);
    model::MarkChanged(view);
}

// The box band: R2_NOT, a one-pixel black pen and the hollow brush, drawn again to erase it.
void TextTool::drawBand(ToolView& view) const {
    auto dc = view.feedbackDc();
    const render::ViewMapping m = view.mapping();
    const platform::Rect client = view.clientRect();
    dc->intersectClipRect({m.RulerPixelsX() + 1, m.RulerPixelsY() + 1, client.right, client.bottom});
    dc->setRasterOp(platform::RasterOp::Not);
    dc->selectPen(platform::Pen{platform::PenStyle::Solid, 0, platform::kBlack});
    dc->selectBrush(platform::Brush::hollow());
    const model::Rect box = NormalisedBox(m_anchor, m_last);
    render::MappedRectangle(m, *dc, {box.left, box.top, box.right, box.bottom});
}

} // namespace quillet::tools
