#pragma once
// What the renderers need besides the device context they draw into: the document with its
// style tables, the mapping, the values behind realised styles, and the state of the program
// that changes what is drawn.

#include "model/StyleRealiser.h"
#include "platform/DcTypes.h"
#include "render/ViewMapping.h"

#include <functional>

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::platform {
class Dc;
}

namespace quillet::render {

// The pen, brush and font that a realised style handle stands for; null for a handle that
// stands for nothing (a style that could not be made).
class StyleValues {
public:
    virtual ~StyleValues() = default;
    virtual const platform::Pen* pen(model::RealisedHandle handle) const = 0;
    virtual const platform::Brush* brush(model::RealisedHandle handle) const = 0;
    virtual const platform::Font* font(model::RealisedHandle handle) const = 0;
};

enum class RenderMode {
    Screen = 0,     // selected objects get inverted handles
    ScreenGray = 1, // several objects are selected: their handles are gray
    Output = 2,     // clipboard, export, printer, preview: no handles
};

struct RenderContext {
    RenderContext(const model::DrawingDocument& d, ViewMapping m, const StyleValues& s)
        : document(d), mapping(m), styles(s) {}

    const model::DrawingDocument& document;
    ViewMapping mapping;
    const StyleValues& styles;
    // Where text is measured while not rendering for output: a context of the screen. Null
    // measures in the target context.
    platform::Dc* measuring = nullptr;
    // Set while drawing into a metafile being recorded: the brush origin is left alone.
    bool recording = false;
    // Export: DrawObjectList draws metafile pictures too, their records played into the Dc at
    // their place, clipped to their box, with no mapping of their own left in it.
    bool playMetafiles = false;
    // The Text object being edited in place, which painting skips.
    const model::DrawObject* editedText = nullptr;
    // Printing: asked before each object; true stops the walk.
    std::function<bool()> cancelled;
};

} // namespace quillet::render
