#include "render/KeptTextLayout.h"

#include "platform/Dc.h"
#include "platform/PreparedText.h"
#include "render/MappedPrimitives.h"
#include "render/TextLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace quillet::render {

namespace {

// What a layout depends on besides the mapping of the box's corners.
struct LayoutKey {
    std::string text;
    platform::Font font;
    platform::MapMode mapMode = platform::MapMode::Text;
    platform::Size windowExtent;
    platform::Size viewportExtent;
    platform::Size pixelsPerInch;
    platform::Size box; // device pixels from the top-left corner to the bottom-right one

    bool matches(std::string_view t, const platform::Font& f, const platform::Dc& dc,
                 platform::Size b) const {
        return box == b && t == text && mapMode == dc.mapMode() && windowExtent == dc.windowExtent() &&
               viewportExtent == dc.viewportExtent() && pixelsPerInch == dc.pixelsPerInch() && font == f;
    }
};

struct KeptLine {
    TextLine line;
    std::shared_ptr<const platform::PreparedText> prepared;
};

struct KeptLayout {
    LayoutKey key;
    std::vector<KeptLine> lines;
    bool prepared = false; // whether the lines were handed to the Dc to keep
};

// The first drawing lays the text out and draws each line as it is found, as DrawWrappedText
// does, and keeps the lines.
std::shared_ptr<const KeptLayout> LayOutAndDraw(const ViewMapping& m, platform::Dc& dc,
                                                const model::TextGeometry& g, const model::Rect& box,
                                                LayoutKey key) {
    auto kept = std::make_shared<KeptLayout>();
    kept->key = std::move(key);
    const platform::Point topLeft = Mapped(m, box.left, box.top);
    const std::string_view text = g.text;
    LayOutWrappedText(m, dc, text, box, [&](const TextLine& line) {
        dc.textOut({topLeft.x, topLeft.y + line.y}, text.substr(line.start, line.length));
        kept->lines.push_back({line, nullptr});
    });
    return kept;
}

// The lines of the second drawing, prepared by the Dc for every later one.
std::shared_ptr<const KeptLayout> Prepared(platform::Dc& dc, const model::TextGeometry& g,
                                           const KeptLayout& laidOut) {
    auto kept = std::make_shared<KeptLayout>(laidOut);
    kept->prepared = true;
    for (KeptLine& k : kept->lines) {
        k.prepared = dc.prepareText(std::string_view(g.text).substr(k.line.start, k.line.length));
    }
    return kept;
}

} // namespace

void DrawKeptText(const ViewMapping& m, platform::Dc& dc, const model::TextGeometry& g,
                  const model::Rect& box) {
    if (!dc.preparesText()) {
        DrawWrappedText(m, dc, dc, g.text, box);
        return;
    }
    const platform::Point topLeft = Mapped(m, box.left, box.top);
    const platform::Point bottomRight = Mapped(m, box.right, box.bottom);
    const platform::Size size{bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    const platform::Font font = dc.font();
    auto kept = std::static_pointer_cast<const KeptLayout>(g.layoutCache.load());
    if (!kept || !kept->key.matches(g.text, font, dc, size)) {
        g.layoutCache.store(LayOutAndDraw(
            m, dc, g, box,
            {g.text, font, dc.mapMode(), dc.windowExtent(), dc.viewportExtent(), dc.pixelsPerInch(), size}));
        return;
    }
    // A text drawn once is usually drawn once only (an export); one drawn again is kept.
    if (!kept->prepared) {
        kept = Prepared(dc, g, *kept);
        g.layoutCache.store(kept);
    }
    if (!g.text.empty()) {
        dc.setTextJustification(0, 0); // as measuring the text would have left it
    }
    const std::string_view text = g.text;
    for (const KeptLine& k : kept->lines) {
        dc.preparedTextOut({topLeft.x, topLeft.y + k.line.y}, text.substr(k.line.start, k.line.length),
                           k.prepared.get());
    }
}

} // namespace quillet::render
