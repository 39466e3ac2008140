#pragma once
// A drawing view on a fresh drawing at 96 pixels per inch, inside a shown parent so that resizes
// apply at once, with a host that records what the view told it, a palette, the real tools and an
// in-place text edit that counts the ends asked of it.

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "platform/QtStyleRealiser.h"
#include "support/ScriptedPrompter.h"
#include "tools/ToolChoice.h"
#include "tools/ToolController.h"
#include "view/DrawingView.h"
#include "view/TextEditing.h"
#include "view/ViewEnvironment.h"
#include "view/ViewHost.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillet::testing {

struct RecordingHost final : view::ViewHost {
    bool locked = false;
    int changes = 0;

    bool isViewLocked() const override { return locked; }
    void documentChanged() override { ++changes; }
};

// A palette that only remembers the active tool.
struct FakePalette final : tools::ToolChoice {
    tools::ToolId active = tools::ToolId::Pointer;
    tools::ToolId activeTool() const override { return active; }
    void selectTool(tools::ToolId tool) override { active = tool; }
};

// An in-place text edit that never opens a box and counts the ends asked of it.
struct CountingTextEdit final : view::TextEditing {
    int ended = 0;
    bool begin(view::DrawingView&, model::DrawObject&, std::optional<render::DevicePoint>) override {
        return false;
    }
    void end() override { ++ended; }
    bool undo() override { return false; }
    const model::DrawObject* editedObject() const override { return nullptr; }
    void abandonIn(const view::DrawingView&) override {}
};

inline std::uint32_t Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}
inline bool Dark(const QImage& image, int x, int y) {
    return Rgb(image, x, y) == 0;
}
inline bool White(const QImage& image, int x, int y) {
    return Rgb(image, x, y) == 0xFFFFFF;
}

// Where two pictures of the same size differ: the count and the bounding box of differing pixels.
inline std::string Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    int count = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (Rgb(a, x, y) != Rgb(b, x, y)) {
                ++count;
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return std::to_string(count) + " pixels differ within (" + std::to_string(box.left()) + ", " +
           std::to_string(box.top()) + ") - (" + std::to_string(box.right()) + ", " +
           std::to_string(box.bottom()) + ")";
}

class ViewTest : public ::testing::Test {
protected:
    platform::QtStyleRealiser realiser;
    model::SharedStyles shared{realiser};
    std::unique_ptr<model::DrawingDocument> doc = model::NewDrawingDocument(shared);
    quillet::testing::ScriptedPrompter prompter;
    view::ViewEnvironment env{realiser, prompter};
    RecordingHost host;
    FakePalette palette;
    tools::ToolController tools;
    CountingTextEdit textEdit;
    QWidget window;
    view::DrawingView* view = nullptr;

    void SetUp() override {
        shared.openDocuments.add(*doc);
        view = new view::DrawingView(host, env, doc.get(), {palette, tools, textEdit}, &window);
        window.resize(1400, 1200);
        window.show();
    }
    void TearDown() override {
        delete view;
        shared.openDocuments.remove(*doc);
    }

    // Resizes the view so that its client area, with the scroll bars it then has, is w × h pixels.
    void SetClientSize(int w, int h) {
        for (int round = 0; round < 3 && view->clientSize() != QSize(w, h); ++round) {
            const QSize c = view->clientSize();
            view->resize(view->width() + w - c.width(), view->height() + h - c.height());
        }
        ASSERT_EQ(view->clientSize(), QSize(w, h));
    }
    const QImage& Painted() {
        view->updateNow();
        return view->surface();
    }
    QImage Repainted() {
        view->invalidateAll();
        view->updateNow();
        return view->surface().copy();
    }
    model::DrawObject& AddRectangle(model::Rect box) {
        model::DrawObject& o = *model::CreateObject(*doc, model::ObjectType::Rectangle);
        o.as<model::BoxGeometry>().box = box;
        return o;
    }
};

} // namespace quillet::testing
