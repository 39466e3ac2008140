/*
 * Lets mouse routing and the tools run in a test without a real window. The constructor enters a
 * fresh document in the shared list of open documents and the destructor takes it out again.
 * Requests to repaint, capture the mouse or change the cursor do nothing, while scrolls, ruler
 * marks and the end of a text edit append to one log, so a test can check their order relative to
 * each other. Client area, page size, scroll limit and active tool are public fields that a test
 * sets directly.
 */
#pragma once
// A tool view over a fresh document, with a client area of a chosen size, that records what the
// routing and the tools asked of it. Scrolling moves the document's origin within a limit.

#include "model/DrawingDocument.h"
#include "model/SharedStyles.h"
#include "platform/RecordingDc.h"
#include "support/FakeRealiser.h"
#include "support/ScriptedPrompter.h"
#include "tools/ToolView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quillet::tools::test {

class FakeToolView final : public ToolView {
public:
    // The order of these three fields matters: shared is built from realiser and doc from shared.
    // Members are constructed in declaration order and destroyed in reverse, so each outlives what
    // was built from it.
    test_support::FakeRealiser realiser;
    model::SharedStyles shared{realiser};
    std::unique_ptr<model::DrawingDocument> doc = model::NewDrawingDocument(shared);
    edit::UndoRecord record;
    quillet::testing::ScriptedPrompter prompts;

    platform::Rect client{0, 0, 400, 300};
    int page[2] = {12240, 15840};
    int originLimit[2] = {4000, 4000}; // the largest origin scrolling reaches
    ToolId active = ToolId::Pointer;
    std::vector<std::string> calls;
    int posted = 0;

    FakeToolView() {
        shared.openDocuments.add(*doc);
        doc->rulerShown = 0;
    }
    ~FakeToolView() override { shared.openDocuments.remove(*doc); }

    model::DrawingDocument& document() override { return *doc; }
    void invalidateObjectArea(const model::DrawObject&) override {}
    void invalidateSelectionHandles(const model::Rect&) override {}
    void documentChanged() override {}
    void invalidateObjectHandles(const model::DrawObject&) override {}
    void invalidateArea(model::Point, model::Point) override {}
    edit::UndoRecord& undoRecord() override { return record; }
    platform::Prompter& prompter() override { return prompts; }

    render::ViewMapping mapping() const override { return render::ViewMapping::Of(*doc, 96, 96); }
    platform::Rect clientRect() const override { return client; }
    int pageWidth() const override { return page[0]; }
    int pageHeight() const override { return page[1]; }
    std::unique_ptr<platform::Dc> feedbackDc() override { return std::make_unique<platform::RecordingDc>(); }
    void updateNow() override {}
    bool scrollBy(Axis axis, int delta) override {
        std::int16_t& origin = axis == Axis::Horizontal ? doc->originX : doc->originY;
        const int limit = originLimit[axis == Axis::Horizontal ? 0 : 1];
        // From an origin of 50 a delta of -100 stops at 0 and still counts as moved; a second one
        // stays at 0 and returns false.
        const int next = std::clamp(origin + delta, 0, limit);
        // Logs the delta asked for, not the distance covered, and does so even when the limit
        // stops the scroll.
        calls.push_back(std::string(axis == Axis::Horizontal ? "h" : "v") + std::to_string(delta));
        const bool moved = next != origin;
        origin = static_cast<std::int16_t>(next);
        return moved;
    }
    void postMouseMove() override { ++posted; }
    tools::ToolDrag drag;
    tools::ToolDrag& toolDrag() override { return drag; }
    void setCapture(bool) override {}
    void setCursor(CursorKind) override {}
    void hideRulerMarks() override { calls.push_back("hide"); }
    void showRulerMarks() override {
        calls.push_back("show " + std::to_string(doc->rulerMarkX) + "," + std::to_string(doc->rulerMarkY));
    }
    void selectTool(ToolId tool) override { active = tool; }
    ToolId activeTool() const override { return active; }
    void endTextEdit() override { calls.push_back("end edit"); }
};

} // namespace quillet::tools::test
