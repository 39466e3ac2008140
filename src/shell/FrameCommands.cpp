// The commands the frame carries out itself, each a handler in the frame's command table, grouped
// by menu.
#include "edit/ObjectInsertion.h"
#include "edit/Undo.h"
#include "model/DrawingDocument.h"
#include "shell/CascadeWindows.h"
#include "shell/ClipboardCommands.h"
#include "shell/DialogRunner.h"
#include "shell/DocumentWindow.h"
#include "shell/DrawingWindow.h"
#include "shell/ExportCommand.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/PrintCommands.h"
#include "view/DrawingView.h"

#include <QMdiArea>

#include <optional>

namespace quillet::shell {

using C = CommandId;

namespace {

// The view of a drawing or library window, which the editing commands act on.
view::DrawingView* ViewOf(DocumentWindow* child) {
    // The handlers test this one result, which is null both with no active window and for a window
    // that has no view.
    return child ? child->view() : nullptr;
}

} // namespace

// The constructor calls this once. An id that no group registers is passed by dispatchCommand to
// activateListedWindow, which ignores ids below FirstChildWindow, so a menu item without a handler
// does nothing and gives no message.
void FrameWindow::addCommandHandlers() {
    addFileCommands();
    addEditCommands();
    addViewCommands();
    addArrangeCommands();
    addWindowCommands();
    addHelpCommands();
    addStyleCommands();
}

// dispatchCommand passes each handler the window that is active at that moment, or null. It does
// not look at the enabled state of the menu item, so the handlers that need a window test for it
// themselves.
void FrameWindow::addFileCommands() {
    m_commands.add(C::New, [](FrameWindow& frame, DocumentWindow*) { NewCommand(frame); });
    m_commands.add(C::Open, [](FrameWindow& frame, DocumentWindow*) { OpenCommand(frame, std::nullopt); });
    m_commands.add(C::Save, [](FrameWindow& frame, DocumentWindow* child) {
        if (child) {
            SaveCommand(frame, *child);
        }
    });
    m_commands.add(C::SaveAs, [](FrameWindow& frame, DocumentWindow* child) {
        if (child) {
            SaveAsCommand(frame, *child);
        }
    });
    m_commands.add(C::Close, [](FrameWindow& frame, DocumentWindow* child) {
        if (child) {
            // The window may be gone after this call. Nothing later in the dispatch uses the
            // pointer: updateMenuState asks for the active window afresh.
            CloseDocumentWindow(frame, *child);
        }
    });
    m_commands.add(C::Print, [](FrameWindow& frame, DocumentWindow* child) {
        if (child) {
            PrintCommand(frame, *child);
        }
    });
    // The handler needs no window, but updateMenuState enables the item only while a document
    // window is active and a printer is available.
    m_commands.add(C::PrinterSetup, [](FrameWindow& frame, DocumentWindow*) { PrinterSetupCommand(frame); });
    m_commands.add(C::PrintPreview, [](FrameWindow& frame, DocumentWindow* child) {
        if (child) {
            PreviewCommand(frame, *child);
        }
    });
    m_commands.add(C::Export, [](FrameWindow& frame, DocumentWindow* child) {
        // A library window exports the symbol it shows.
        if (view::DrawingView* shown = ViewOf(child)) {
            ExportCommand(frame, *shown);
        }
    });
    m_commands.add(C::About, [](FrameWindow& frame, DocumentWindow*) { frame.app().dialogs.about(&frame); });
    // Going through close() puts the command on the same path as the frame's close button:
    // closeEvent asks the question and can still refuse.
    m_commands.add(C::Exit, [](FrameWindow& frame, DocumentWindow*) { frame.close(); });
}

// While a text is edited in place, Clear, Cut, Copy and Paste are its edit box's; Undo reaches the
// box through the view (EditView::undoTextEdit).
void FrameWindow::addEditCommands() {
    m_commands.add(C::Undo, [](FrameWindow&, DocumentWindow* child) {
        if (view::DrawingView* shown = ViewOf(child)) {
            edit::UndoCommand(*shown);
        }
    });
    m_commands.add(C::Clear, [](FrameWindow& frame, DocumentWindow* child) {
        // The edit box is asked first. In the other order, Clear pressed while typing would delete
        // the selected objects instead of the marked text.
        if (frame.app().textEdit.isActive()) {
            frame.app().textEdit.clear();
        } else if (view::DrawingView* shown = ViewOf(child)) {
            edit::ClearSelection(*shown);
        }
    });
    m_commands.add(C::Cut, [](FrameWindow& frame, DocumentWindow* child) {
        if (frame.app().textEdit.isActive()) {
            frame.app().textEdit.cut();
        } else if (view::DrawingView* shown = ViewOf(child)) {
            CutCommand(*shown);
        }
    });
    m_commands.add(C::Copy, [](FrameWindow& frame, DocumentWindow* child) {
        if (frame.app().textEdit.isActive()) {
            frame.app().textEdit.copy();
        } else if (view::DrawingView* shown = ViewOf(child)) {
            CopyCommand(*shown);
        }
    });
    m_commands.add(C::Paste, [](FrameWindow& frame, DocumentWindow* child) {
        if (frame.app().textEdit.isActive()) {
            frame.app().textEdit.paste();
        } else if (view::DrawingView* shown = ViewOf(child)) {
            PasteCommand(*shown);
        }
    });
    // Nothing while a text is edited in place; Cancel pastes nothing.
    m_commands.add(C::PasteSpecial, [](FrameWindow& frame, DocumentWindow* child) {
        view::DrawingView* shown = ViewOf(child);
        // updateMenuState disables the item in both cases, but dispatchCommand does not check
        // that, so the test is repeated before a dialog opens.
        if (frame.app().textEdit.isActive() || !shown) {
            return;
        }
        // A result of 0 ends the command here; any other value is the paste method handed on to
        // PasteSpecialCommand.
        if (const int method = frame.app().dialogs.pasteSpecial(&frame, frame.app().pasteSpecialMethod)) {
            PasteSpecialCommand(*shown, method);
        }
    });
}

// The ruler and the grid share toggleViewFlag, which also redraws the view. The snap setting is
// only flipped here, and its check mark follows from the updateMenuState call that ends
// dispatchCommand.
void FrameWindow::addViewCommands() {
    m_commands.add(C::ShowRuler,
                   [](FrameWindow& frame, DocumentWindow*) { frame.toggleViewFlag(C::ShowRuler); });
    m_commands.add(C::ShowGrid,
                   [](FrameWindow& frame, DocumentWindow*) { frame.toggleViewFlag(C::ShowGrid); });
    m_commands.add(C::DrawingGrid, [](FrameWindow&, DocumentWindow* child) {
        if (model::DrawingDocument* doc = child ? child->viewDocument() : nullptr) {
            // Any value other than 0 counts as on, so 0 becomes 1, and 1 or any other value
            // becomes 0.
            doc->snapToGrid = doc->snapToGrid == 0 ? 1 : 0;
        }
    });
}

void FrameWindow::addWindowCommands() {
    m_commands.add(C::Tile, [](FrameWindow& frame, DocumentWindow*) { frame.mdiArea()->tileSubWindows(); });
    m_commands.add(C::Cascade, [](FrameWindow& frame, DocumentWindow*) { CascadeWindows(*frame.mdiArea()); });
    m_commands.add(C::ArrangeIcons, [](FrameWindow& frame, DocumentWindow*) { frame.arrangeIcons(); });
    m_commands.add(C::CloseAll, [](FrameWindow& frame, DocumentWindow*) {
        // The result is not needed here, unlike in closeEvent, where a false result keeps the
        // frame open. The MDI area is shown in either case.
        CloseAll(frame);
        frame.mdiArea()->show();
    });
}

// All three commands share the frame's one help window and differ only in the page, a file name
// that HelpWindow::showPage looks up among the compiled-in pages. They are also allowed while a
// tool holds the mouse, so they must not touch a document.
void FrameWindow::addHelpCommands() {
    m_commands.add(C::HelpIndex, [](FrameWindow& frame, DocumentWindow*) { frame.showHelp("index.html"); });
    m_commands.add(C::HelpKeyboard, [](FrameWindow& frame, DocumentWindow*) { frame.showHelp("keys.html"); });
    m_commands.add(C::HelpUsing,
                   [](FrameWindow& frame, DocumentWindow*) { frame.showHelp("using-help.html"); });
}

} // namespace quillet::shell
