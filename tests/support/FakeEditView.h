#pragma once
// An EditView for tests: it shows one document, records every invalidation and change
// notification in order, keeps its own undo record, allocates through a TestAllocator whose
// memory a test can take away, and asks its questions through the prompter it was given (a
// ScriptedPrompter in tests).
//
//     FakeEditView view(*document, prompter);
//     SetSelected(view, object, true);
//     EXPECT_EQ(view.selectionHandles, (std::vector<Rect>{ObjectBounds(object)}));

#include "edit/EditView.h"
#include "model/ObjectOperations.h"
#include "support/TestAllocator.h"

#include <functional>
#include <vector>

namespace quillet::testing {

class FakeEditView final : public edit::EditView {
public:
    FakeEditView(model::DrawingDocument& document, platform::Prompter& prompter)
        : m_document(document), m_prompter(prompter) {}

    model::DrawingDocument& document() override { return m_document; }
    void invalidateObjectArea(const model::DrawObject& o) override {
        objectAreas.push_back(&o);
        if (onObjectArea) {
            onObjectArea(o);
        }
    }
    void invalidateSelectionHandles(const model::Rect& r) override { selectionHandles.push_back(r); }
    void documentChanged() override {
        ++changes;
        if (onChanged) {
            onChanged();
        }
    }
    void invalidateObjectHandles(const model::DrawObject& o) override { objectHandles.push_back(&o); }
    void invalidateArea(model::Point a, model::Point b) override { areas.push_back({a.x, a.y, b.x, b.y}); }
    edit::UndoRecord& undoRecord() override { return record; }
    platform::Prompter& prompter() override { return m_prompter; }
    model::Allocator& allocator() override { return memory; }
    bool undoTextEdit() override {
        if (textEditActive) {
            ++textUndos;
        }
        return textEditActive;
    }

    void applyFontToEditedText() override { ++editedTextFonts; }

    // Forgets what was recorded so far (not the undo record).
    void clearLog() {
        objectAreas.clear();
        selectionHandles.clear();
        objectHandles.clear();
        areas.clear();
        changes = 0;
    }

    // The objects whose area was invalidated, as pointers: compare against the objects themselves.
    std::vector<const model::DrawObject*> objectAreas;
    std::vector<model::Rect> selectionHandles;
    std::vector<const model::DrawObject*> objectHandles;
    std::vector<model::Rect> areas;
    int changes = 0;
    std::function<void()> onChanged; // runs at every change notice, as a window's own reaction would
    std::function<void(const model::DrawObject&)> onObjectArea; // sees each object as its area is invalidated
    edit::UndoRecord record;
    TestAllocator memory;
    bool textEditActive = false; // while set, Undo belongs to the text edit
    int textUndos = 0;
    int editedTextFonts = 0; // calls of applyFontToEditedText

private:
    model::DrawingDocument& m_document;
    platform::Prompter& m_prompter;
};

} // namespace quillet::testing
