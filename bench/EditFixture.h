#pragma once
// The drawing and the view that the editing benchmarks and instruction counts work on, and the
// operations as the Pointer tool performs them.

#include "GeneratedDrawing.h"
#include "edit/Clipboard.h"
#include "edit/EditView.h"
#include "edit/Selection.h"
#include "model/DrawObject.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "platform/Prompter.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace quillet::bench {

using namespace quillet::model;
using namespace quillet::edit;

// Every question is a fault here: nothing in these runs may fail.
class SilentPrompter final : public quillet::platform::Prompter {
public:
    quillet::platform::PromptAnswer ask(const std::string&, const std::string& text,
                                        quillet::platform::PromptButtons,
                                        quillet::platform::PromptIcon) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
        std::abort();
    }
    void beep() override {}
};

// A view that shows nothing.
class NullEditView final : public EditView {
public:
    explicit NullEditView(DrawingDocument& d) : m_doc(d) {}
    DrawingDocument& document() override { return m_doc; }
    void invalidateObjectArea(const DrawObject&) override {}
    void invalidateSelectionHandles(const Rect&) override {}
    void documentChanged() override {}
    void invalidateObjectHandles(const DrawObject&) override {}
    void invalidateArea(Point, Point) override {}
    UndoRecord& undoRecord() override { return m_record; }
    quillet::platform::Prompter& prompter() override { return m_prompter; }

private:
    DrawingDocument& m_doc;
    UndoRecord m_record;
    SilentPrompter m_prompter;
};

struct EditFixture {
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    NullEditView view{*doc};
    explicit EditFixture(std::size_t n) {
        shared.openDocuments.add(*doc);
        quillet::bench::FillMixed(*doc, n, n / 4);
        SelectionBatch batch(view); // make the selection state agree with the flags
        for (DrawObject& o : doc->objects) {
            batch.set(o, true);
        }
    }
    ~EditFixture() { shared.openDocuments.remove(*doc); }
};

// The press on empty space deselects; the release selects every object the rectangle touches.
inline void MarqueeSelect(EditView& view, const Rect& marquee) {
    DeselectAll(view);
    SelectionBatch batch(view);
    for (DrawObject& o : view.document().objects) {
        const Rect r = ObjectBounds(o);
        batch.visit(o,
                    r.left <= marquee.right && marquee.left <= r.right && r.top <= marquee.bottom &&
                        marquee.top <= r.bottom,
                    r);
    }
    batch.finish();
}

// The release of a group move: every selected object by the same offset.
inline void MoveSelection(EditView& view, int d) {
    for (DrawObject& o : view.document().objects) {
        if (o.selected != 0) {
            MoveObjectBy(view, o, d, d);
        }
    }
}

// A clipboard in memory holding what Copy offered.
class MemoryClipboard final : public ClipboardSink, public ClipboardSource {
public:
    void offer(std::vector<ClipboardFormat> formats) override { m_held = std::move(formats); }
    std::vector<std::string> formats() const override {
        std::vector<std::string> types;
        for (const ClipboardFormat& f : m_held) {
            types.push_back(f.mimeType);
        }
        return types;
    }
    std::vector<std::uint8_t> bytes(const std::string& mimeType) const override {
        const ClipboardFormat* f = find(mimeType);
        return f ? f->bytes : std::vector<std::uint8_t>{};
    }
    // The bytes held, without a copy, as the desktop's clipboard gives those of this program.
    void readBytes(const std::string& mimeType,
                   const std::function<void(std::span<const std::uint8_t>)>& read) const override {
        const ClipboardFormat* f = find(mimeType);
        read(f ? std::span<const std::uint8_t>(f->bytes) : std::span<const std::uint8_t>());
    }

private:
    const ClipboardFormat* find(const std::string& mimeType) const {
        for (const ClipboardFormat& f : m_held) {
            if (f.mimeType == mimeType) {
                return &f;
            }
        }
        return nullptr;
    }

    std::vector<ClipboardFormat> m_held;
};

// No style values: Copy makes the objects' block only, no picture.
inline ClipboardViewState NoPicture(const DrawingDocument& doc) {
    return {quillet::render::ViewMapping::of(doc, 96, 96), 1000, 800, nullptr};
}

} // namespace quillet::bench
