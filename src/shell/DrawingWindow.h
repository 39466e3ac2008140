#pragma once
// A drawing window: an MDI child that owns one drawing, with the tool palette along its left edge
// and the drawing view beside it, and the window's tools, which the view routes its mouse to.
// While it exists its document is among the open documents whose styles the shared tables count.

#include "model/DrawingDocument.h"
#include "shell/DocumentWindow.h"
#include "tools/ToolController.h"
#include "view/ViewHost.h"

#include <memory>

namespace quillet::shell {

class ToolPalette;

class DrawingWindow final : public DocumentWindow, public view::ViewHost {
    Q_OBJECT
public:
    DrawingWindow(FrameWindow& frame, std::unique_ptr<model::DrawingDocument> document);
    ~DrawingWindow() override;

    WindowKind kind() const override { return WindowKind::Drawing; }
    model::DrawingDocument* viewDocument() override { return m_document.get(); }
    view::DrawingView* view() override { return m_view; }
    bool isViewLocked() const override { return false; }
    bool isChanged() const override;
    int undoKind() const override;

    ToolPalette& palette() const { return *m_palette; }

    // A fresh drawing's font table is rebuilt at once, which makes its current font Helv 10.
    void rebuildFonts();
    // After a drawing was read into this window: scroll bars, a full repaint, and the ruler marks
    // shown once if the window is active, whether it became active before or after.
    void documentLoaded();

    void cancelToolDrag() override;

    // view::ViewHost: every change, which the recovery copies hear of.
    void documentChanged() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<model::DrawingDocument> m_document;
    ToolPalette* m_palette = nullptr;
    view::DrawingView* m_view = nullptr;
    tools::ToolController m_tools;
};

} // namespace quillet::shell
