#pragma once
// The drawing view as the tools and the editing operations see it: the view's document, mapping,
// pixels, scrolling, capture and cursor, the window's palette, the view's undo record and the
// run's prompter. A drawing window makes one for its view.

#include "tools/ToolView.h"

namespace quillet::view {
class DrawingView;
class TextEditing;
struct ViewEnvironment;
} // namespace quillet::view

namespace quillet::shell {

class ToolPalette;

class DrawingToolView final : public tools::ToolView {
public:
    // Everything must outlive this object.
    DrawingToolView(view::DrawingView& view, ToolPalette& palette, view::ViewEnvironment& environment,
                    platform::Prompter& prompter, view::TextEditing& textEdit);

    // model::DocumentView and edit::EditView
    model::DrawingDocument& document() override;
    void invalidateObjectArea(const model::DrawObject& object) override;
    void invalidateSelectionHandles(const model::Rect& bounds) override;
    void documentChanged() override;
    void invalidateObjectHandles(const model::DrawObject& object) override;
    void invalidateArea(model::Point a, model::Point b) override;
    edit::UndoRecord& undoRecord() override { return m_undo; }
    platform::Prompter& prompter() override { return m_prompter; }
    // While a text is edited in place, anywhere in the program, Undo goes to its edit box.
    bool undoTextEdit() override;

    // tools::ToolView
    render::ViewMapping mapping() const override;
    platform::Rect clientRect() const override;
    int pageWidth() const override;
    int pageHeight() const override;
    std::unique_ptr<platform::Dc> feedbackDc() override;
    void updateNow() override;
    bool scrollBy(tools::ScrollAxis axis, int delta) override;
    // Queued: the move arrives after the present message, at the cursor's position then, and only
    // while a tool still holds a drag.
    void postMouseMove() override;
    // The view grabs the mouse, so that clicks anywhere reach it until released; an operation
    // that spans several clicks keeps it between them.
    void setCapture(bool captured) override;
    void setCursor(tools::CursorKind cursor) override;
    void hideRulerMarks() override;
    void showRulerMarks() override;
    void selectTool(tools::ToolId tool) override;
    tools::ToolId activeTool() const override;
    void endTextEdit() override;
    bool beginTextEdit(model::DrawObject& object, std::optional<render::DevicePoint> click) override;

private:
    view::DrawingView& m_view;
    ToolPalette& m_palette;
    view::ViewEnvironment& m_environment;
    platform::Prompter& m_prompter;
    view::TextEditing& m_textEdit;
    edit::UndoRecord m_undo;
};

} // namespace quillet::shell
