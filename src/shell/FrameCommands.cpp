// The commands the frame carries out itself, each a handler in the frame's command table, grouped
// by menu.
#include "edit/ObjectInsertion.h"
#include "edit/Undo.h"
#include "model/DrawingDocument.h"
#include "shell/CascadeWindows.h"
#include "shell/DialogRunner.h"
#include "shell/DocumentWindow.h"
#include "shell/DrawingWindow.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "view/DrawingView.h"

#include <QMdiArea>

#include <optional>

namespace quillet::shell {

using C = CommandId;

void FrameWindow::addCommandHandlers() {
    addFileCommands();
    addEditCommands();
    addViewCommands();
    addWindowCommands();
    addHelpCommands();
}

void FrameWindow::addFileCommands() {
    m_commands.add(C::New, [this](DocumentWindow*) { NewCommand(*this); });
    m_commands.add(C::Open, [this](DocumentWindow*) { OpenCommand(*this, std::nullopt); });
    m_commands.add(C::Save, [this](DocumentWindow* child) {
        if (child) {
            SaveCommand(*this, *child);
        }
    });
    m_commands.add(C::SaveAs, [this](DocumentWindow* child) {
        if (child) {
            SaveAsCommand(*this, *child);
        }
    });
    m_commands.add(C::Close, [this](DocumentWindow* child) {
        if (child) {
            CloseDocumentWindow(*this, *child);
        }
    });
    m_commands.add(C::About, [this](DocumentWindow*) { m_app.dialogs.about(this); });
    m_commands.add(C::Exit, [this](DocumentWindow*) { close(); });
}

// While a text is edited in place, Clear, Cut, Copy and Paste are its edit box's; Undo reaches the
// box through the view (EditView::undoTextEdit).
void FrameWindow::addEditCommands() {
    m_commands.add(C::Undo, [](DocumentWindow* child) {
        if (auto* drawing = qobject_cast<DrawingWindow*>(child)) {
            edit::UndoCommand(*drawing->view());
        }
    });
    m_commands.add(C::Clear, [this](DocumentWindow* child) {
        if (m_app.textEdit.isActive()) {
            m_app.textEdit.clear();
        } else if (auto* drawing = qobject_cast<DrawingWindow*>(child)) {
            edit::ClearSelection(*drawing->view());
        }
    });
    m_commands.add(C::Cut, [this](DocumentWindow*) { m_app.textEdit.cut(); });
    m_commands.add(C::Copy, [this](DocumentWindow*) { m_app.textEdit.copy(); });
    m_commands.add(C::Paste, [this](DocumentWindow*) { m_app.textEdit.paste(); });
}

void FrameWindow::addViewCommands() {
    m_commands.add(C::ShowRuler, [this](DocumentWindow*) { toggleViewFlag(C::ShowRuler); });
    m_commands.add(C::ShowGrid, [this](DocumentWindow*) { toggleViewFlag(C::ShowGrid); });
    m_commands.add(C::DrawingGrid, [](DocumentWindow* child) {
        if (model::DrawingDocument* doc = child ? child->viewDocument() : nullptr) {
            doc->snapToGrid = doc->snapToGrid == 0 ? 1 : 0;
        }
    });
}

void FrameWindow::addWindowCommands() {
    m_commands.add(C::Tile, [this](DocumentWindow*) { m_mdi->tileSubWindows(); });
    m_commands.add(C::Cascade, [this](DocumentWindow*) { CascadeWindows(*m_mdi); });
    m_commands.add(C::ArrangeIcons, [this](DocumentWindow*) { arrangeIcons(); });
    m_commands.add(C::CloseAll, [this](DocumentWindow*) {
        CloseAll(*this);
        m_mdi->show();
    });
}

void FrameWindow::addHelpCommands() {
    m_commands.add(C::HelpIndex, [this](DocumentWindow*) { showHelp("index.html"); });
    m_commands.add(C::HelpKeyboard, [this](DocumentWindow*) { showHelp("keys.html"); });
    m_commands.add(C::HelpUsing, [this](DocumentWindow*) { showHelp("using-help.html"); });
}

} // namespace quillet::shell
