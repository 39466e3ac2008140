/*
 * Turns a dragged box into an empty Text object and hands it at once to the view's in-place
 * editor. The font is settled before the object is made, since the object stores only a font
 * index.
 */
#include "tools/TextTool.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "platform/Prompter.h"
#include "tools/ToolView.h"

namespace quillet::tools {

void TextTool::drawShape(const render::ViewMapping& m, platform::Dc& dc, model::Point anchor,
                         model::Point last) const {
    DrawBoxBand(m, dc, model::NormalisedBox(anchor, last));
}

model::Geometry TextTool::geometry(model::Point anchor, model::Point last) const {
    return model::TextGeometry{model::NormalisedBox(anchor, last), {}};
}

void TextTool::finish(ToolView& view, model::Point anchor, model::Point last) {
    const model::Rect box = model::NormalisedBox(anchor, last);
    // Flat in one direction is enough to stop: a drag from (100, 50) to (300, 50) has top equal to
    // bottom and makes nothing.
    if (box.left == box.right || box.top == box.bottom) {
        return;
    }
    model::DrawingDocument& document = view.document();
    const model::CurrentFont& font = document.currentFont;
    const auto index = model::FindOrAddFont(document, model::FaceNameString(font.faceName), font.pointSize,
                                            font.styleBits, font.pitchAndFamily, font.charSet);
    // A full font table cannot give the object the current font: no object is made then.
    model::DrawObject* object =
        index ? model::CreateObject(document, model::ObjectType::Text, view.allocator()) : nullptr;
    if (!object) {
        model::ReclaimFonts(document);
        view.prompter().ask("Quillet", "Out Of Memory", platform::PromptButtons::Ok,
                            platform::PromptIcon::Stop);
        return;
    }
    // In a Text object the pen field carries the font table index. It is set before fonts are
    // reclaimed below, so the object already refers to its font by then.
    object->pen = *index;
    object->geometry = geometry(anchor, last);
    view.beginTextEdit(*object, std::nullopt);
    model::ReclaimFonts(document);
    model::MarkChanged(view);
}

} // namespace quillet::tools
