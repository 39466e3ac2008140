#pragma once
// The in-place edit of a Text object: at most one box (TextEditFrame) is open in the program, over
// the object in its view. While it is open the view does not paint the object (the box shows it),
// and the Edit menu's Undo, Cut, Copy, Paste and Clear go to the box's control. The run's context
// (AppContext) owns the one instance; views reach it as view::TextEditing.

#include "shell/TextEditFrame.h"
#include "view/TextEditing.h"

#include <QPointer>

namespace quillet::model {
class DrawingDocument;
}

namespace quillet::shell {

class InPlaceTextEdit final : public view::TextEditing {
public:
    InPlaceTextEdit() = default;
    // An open box goes without storing anything.
    ~InPlaceTextEdit() override;
    InPlaceTextEdit(const InPlaceTextEdit&) = delete;
    InPlaceTextEdit& operator=(const InPlaceTextEdit&) = delete;

    // view::TextEditing. end() stores a changed text and the box's rectangle (on the grid when the
    // object's document snaps) in the object, invalidates its old and new areas and marks its
    // document changed.
    bool begin(view::DrawingView& view, model::DrawObject& object,
               std::optional<render::DevicePoint> click) override;
    void end() override;
    bool undo() override;
    const model::DrawObject* editedObject() const override;
    void abandonIn(const view::DrawingView& view) override;

    bool isActive() const { return !m_box.isNull(); }
    // The open box, or null.
    TextEditFrame* box() const { return m_box.data(); }
    // While a text of the document is edited: the object takes the document's current font (found
    // or added in its table) and the control shows it; unused fonts are reclaimed.
    void applyFont(model::DrawingDocument& document) override;

    // The Edit menu while a text is edited. Each does nothing (and answers false) without a box.
    bool canUndo() const;
    bool hasSelection() const;
    void cut();
    void copy();
    void paste();
    // Only when characters are selected.
    void clear();

private:
    void forget();

    QPointer<TextEditFrame> m_box;
    view::DrawingView* m_view = nullptr;
    model::DrawObject* m_object = nullptr;
};

} // namespace quillet::shell
