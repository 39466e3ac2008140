#pragma once
// A tool view for tests of the tools and the routing: a fresh document at 96 pixels per inch
// without rulers or snapping, a white pixel surface standing for the view's screen (feedback is
// drawn into it through a raster context, so a test can see a band and that it went away),
// recorded invalidations and change notifications, a log of the scrolls, ruler marks and ends of
// text edits asked for, a real undo record, a scripted prompter and a TestAllocator whose memory a
// test can take away. Scrolling moves the document's
// origin up to originLimit; with the limit 0, as made, it never moves the view.
//
//     FakeToolView view;
//     tool.leftDown(view, At(view, 1000, 1000));
//     EXPECT_EQ(view.surface, view.blankSurface());

#include "model/DrawingDocument.h"
#include "model/SharedStyles.h"
#include "platform/RasterDc.h"
#include "support/FakeRealiser.h"
#include "support/ScriptedPrompter.h"
#include "support/TestAllocator.h"
#include "tools/ToolView.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillet::testing {

class FakeToolView final : public tools::ToolView {
public:
    FakeRealiser realiser;
    model::SharedStyles shared{realiser};
    std::unique_ptr<model::DrawingDocument> doc = model::NewDrawingDocument(shared);
    edit::UndoRecord record;
    ScriptedPrompter prompts;
    TestAllocator memory;

    platform::Rect client{0, 0, 840, 1080}; // the whole page at 15 units per pixel
    QImage surface;
    int originLimit[2] = {0, 0};    // the largest origin scrolling reaches, per axis
    std::vector<std::string> calls; // "h<delta>", "v<delta>", "hide", "show x,y", "end edit"

    std::vector<const model::DrawObject*> objectAreas;
    std::vector<model::Rect> selectionHandles;
    std::vector<std::pair<model::Point, model::Point>> areas; // invalidateArea corners
    int changes = 0;
    int posted = 0;
    bool captured = false;
    tools::CursorKind cursor = tools::CursorKind::Arrow;
    tools::ToolId active = tools::ToolId::Pointer;

    FakeToolView() {
        shared.openDocuments.add(*doc);
        doc->rulerShown = 0;
        doc->snapToGrid = 0;
        surface = blankSurface();
    }
    ~FakeToolView() override { shared.openDocuments.remove(*doc); }

    QImage blankSurface() const {
        QImage image(client.right, client.bottom, QImage::Format_RGB32);
        image.fill(0xFFFFFFu);
        return image;
    }

    model::DrawingDocument& document() override { return *doc; }
    void invalidateObjectArea(const model::DrawObject& o) override { objectAreas.push_back(&o); }
    void invalidateSelectionHandles(const model::Rect& r) override { selectionHandles.push_back(r); }
    void documentChanged() override { ++changes; }
    void invalidateObjectHandles(const model::DrawObject&) override {}
    void invalidateArea(model::Point a, model::Point b) override { areas.emplace_back(a, b); }
    edit::UndoRecord& undoRecord() override { return record; }
    platform::Prompter& prompter() override { return prompts; }
    model::Allocator& allocator() override { return memory; }

    render::ViewMapping mapping() const override { return render::ViewMapping::of(*doc, 96, 96); }
    platform::Rect clientRect() const override { return client; }
    int pageWidth() const override { return 12240; }
    int pageHeight() const override { return 15840; }
    std::unique_ptr<platform::Dc> feedbackDc() override {
        return std::make_unique<platform::RasterDc>(surface);
    }
    void updateNow() override {}
    // Scrolls asked for, in order; while the limit is 0 none of them moves the view, so a shown
    // band stays in place.
    struct Scroll {
        tools::Axis axis;
        int delta;
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };
    std::vector<Scroll> scrolls;
    bool scrollBy(tools::Axis axis, int delta) override {
        const bool horizontal = axis == tools::Axis::Horizontal;
        scrolls.push_back({axis, delta});
        calls.push_back((horizontal ? "h" : "v") + std::to_string(delta));
        std::int16_t& origin = horizontal ? doc->originX : doc->originY;
        const int next = std::clamp(origin + delta, 0, originLimit[horizontal ? 0 : 1]);
        const bool moved = next != origin;
        origin = static_cast<std::int16_t>(next);
        return moved;
    }
    void postMouseMove() override { ++posted; }
    tools::ToolDrag drag;
    tools::ToolDrag& toolDrag() override { return drag; }
    void setCapture(bool c) override { captured = c; }
    void setCursor(tools::CursorKind c) override { cursor = c; }
    void hideRulerMarks() override { calls.push_back("hide"); }
    void showRulerMarks() override {
        calls.push_back("show " + std::to_string(doc->rulerMarkX) + "," + std::to_string(doc->rulerMarkY));
    }
    void selectTool(tools::ToolId tool) override { active = tool; }
    tools::ToolId activeTool() const override { return active; }
    void endTextEdit() override { calls.push_back("end edit"); }
};

} // namespace quillet::testing
