#pragma once
// A library window: an MDI child that owns one symbol library, with the button bar along its top,
// the tool palette down its left edge and the drawing view beside it, which shows one symbol's
// drawing at a time. While it exists every symbol drawing is among the open documents whose
// styles the shared tables count. The view ignores the mouse, and the editing commands are
// greyed, while the symbol shown is read-only.

#include "model/LibraryDocument.h"
#include "shell/DocumentWindow.h"
#include "shell/SymbolButtonPictures.h"
#include "tools/ToolController.h"
#include "view/ViewHost.h"

#include <memory>

namespace quillet::shell {

class SymbolButtonBar;
class ToolPalette;

class LibraryWindow final : public DocumentWindow, public view::ViewHost {
    Q_OBJECT
public:
    LibraryWindow(FrameWindow& frame, std::unique_ptr<model::LibraryDocument> library);
    ~LibraryWindow() override;

    WindowKind kind() const override { return WindowKind::Library; }
    model::DrawingDocument* viewDocument() override;
    view::DrawingView* view() override { return m_view; }
    bool isViewLocked() const override;
    bool isChanged() const override;
    int undoKind() const override;
    void cancelToolDrag() override;

    model::LibraryDocument& library() const { return *m_library; }
    ToolPalette& palette() const { return *m_palette; }
    SymbolButtonBar& buttonBar() const { return *m_buttons; }

    // Shows the symbol at the index in the view: the view re-pointed to its drawing, repainted
    // whole, its scroll bars recomputed and the buttons brought up to date. Showing another
    // symbol ends any text edit and takes away the undo record of the one shown before.
    void showSymbol(std::size_t index);
    // Enables the buttons for the symbol shown.
    void updateButtonStates();
    // What a click on the button does; a text edited in place is ended first.
    void buttonClicked(SymbolButton button);
    // After the library was read into this window: the first symbol shown, the ruler marks shown
    // once if the window is active.
    void documentLoaded();
    // After the library was stored: it and every symbol are unchanged.
    void librarySaved();

    // view::ViewHost: a change of the symbol shown.
    void documentChanged() override;
    // After any change of the library, the symbol shown or another: the recovery copies hear of it.
    void libraryChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A window that closes takes its search dialog with it.
    void closeEvent(QCloseEvent* event) override;

private:
    void closeSearch();
    void previousSymbol();
    void nextSymbol();
    void newSymbol();
    void clearSymbol();
    void copySymbol();
    void openSearch();
    void editProperties();
    // Runs a search from the symbol shown for the text (the search dialog's Find).
    void search(const QString& text);

    std::unique_ptr<model::LibraryDocument> m_library;
    SymbolButtonBar* m_buttons = nullptr;
    ToolPalette* m_palette = nullptr;
    view::DrawingView* m_view = nullptr;
    tools::ToolController m_tools;
};

} // namespace quillet::shell
