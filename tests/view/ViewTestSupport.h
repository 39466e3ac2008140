#pragma once
// A drawing view on a fresh drawing at 96 pixels per inch, inside a shown parent so that resizes
// apply at once, with a host that records what the view told it.

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "platform/QtStyleRealiser.h"
#include "view/DrawingView.h"
#include "view/ViewEnvironment.h"
#include "view/ViewHost.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quillet::view::test {

struct RecordingHost final : ViewHost {
    bool locked = false;
    int changes = 0;
    int textEditsEnded = 0;
    std::vector<tools::MouseMessage> mouse;

    bool isViewLocked() const override { return locked; }
    void documentChanged() override { ++changes; }
    void endTextEdit() override { ++textEditsEnded; }
    void routeMouse(DrawingView&, const tools::MouseMessage& message) override { mouse.push_back(message); }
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
    ViewEnvironment env{realiser};
    RecordingHost host;
    QWidget window;
    DrawingView* view = nullptr;

    void SetUp() override {
        shared.openDocuments.add(*doc);
        view = new DrawingView(host, env, doc.get(), &window);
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

} // namespace quillet::view::test
