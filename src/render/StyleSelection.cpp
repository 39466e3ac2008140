#include "render/StyleSelection.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "platform/Dc.h"
#include "render/RenderContext.h"

namespace quillet::render {

void SelectObjectStyle(const RenderContext& context, platform::Dc& dc, const model::DrawObject& object) {
    const model::DrawingDocument& document = context.document;
    const model::RealisedHandle brushHandle = model::BrushHandle(document, object.fill);
    if (const platform::Brush* brush = context.styles.brush(brushHandle)) {
        if (!context.recording && brush->style != platform::BrushStyle::Hollow) {
            const DevicePoint origin = context.mapping.LogicalToDevice(0, 0);
            dc.setBrushOrigin({origin.x, origin.y});
        }
        dc.selectBrush(*brush);
    }
    if (object.type == model::ObjectType::Text) {
        dc.setBackgroundMode(platform::BackgroundMode::Transparent);
        // A text whose font cannot be had is drawn in the device's own font, not in the font of
        // whatever text was drawn before it.
        const platform::Font* font = context.styles.font(model::FontHandle(document, object.pen));
        dc.selectFont(font ? *font : platform::deviceDefaultFont());
    } else {
        dc.setBackgroundMode(platform::BackgroundMode::Opaque);
        if (const platform::Pen* pen = context.styles.pen(model::PenHandle(document, object.pen))) {
            dc.selectPen(*pen);
        }
    }
}

} // namespace quillet::render
