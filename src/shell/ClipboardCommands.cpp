#include "shell/ClipboardCommands.h"

#include "edit/Clipboard.h"
#include "edit/ClipboardMetafile.h"
#include "render/RealiserStyleValues.h"
#include "shell/DialogRunner.h"
#include "shell/QtClipboard.h"
#include "shell/WaitCursor.h"
#include "view/DrawingView.h"
#include "view/ViewEnvironment.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillet::shell {

namespace {

// The view's mapping, client area and style values for one command.
struct ViewState {
    explicit ViewState(view::DrawingView& view) : values(view.environment().realiser) {
        const platform::Rect client = view.clientRect();
        state = {view.mapping(), client.right - client.left, client.bottom - client.top,
                 &values,        view.pageWidth(),           view.pageHeight()};
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            state.screenWidth = screen->geometry().width();
            state.screenHeight = screen->geometry().height();
        }
    }
    render::RealiserStyleValues values;
    edit::ClipboardViewState state;
};

} // namespace

namespace {

// Copy and Cut put the selection on the desktop clipboard with its metafile picture.
template <typename Command> void PutSelectionOnClipboard(view::DrawingView& view, Command command) {
    const WaitCursor wait;
    const ViewState s(view);
    QtClipboard clipboard;
    edit::MetafilePictureRecorder recorder;
    command(view, s.state, clipboard, &recorder);
}

} // namespace

void CopyCommand(view::DrawingView& view) {
    PutSelectionOnClipboard(view, edit::CopySelection);
}

void CutCommand(view::DrawingView& view) {
    PutSelectionOnClipboard(view, edit::CutSelection);
}

void PasteCommand(view::DrawingView& view) {
    const WaitCursor wait;
    const ViewState s(view);
    const QtClipboard clipboard;
    edit::PasteClipboard(view, s.state, clipboard);
}

void PasteSpecialCommand(view::DrawingView& view, int method) {
    const WaitCursor wait;
    const ViewState s(view);
    const QtClipboard clipboard;
    const model::PasteMethod pasteMethod = method == kPasteLinked     ? model::PasteMethod::SymbolLinked
                                           : method == kPasteSeparate ? model::PasteMethod::SeparateObjects
                                                                      : model::PasteMethod::SymbolNoLink;
    edit::PasteClipboard(view, s.state, clipboard, pasteMethod);
}

void DuplicateCommand(view::DrawingView& view) {
    const WaitCursor wait;
    const ViewState s(view);
    QtClipboard clipboard;
    edit::DuplicateSelection(view, s.state, clipboard, clipboard);
}

bool ClipboardHasPasteable() {
    return edit::CanPaste(QtClipboard());
}

} // namespace quillet::shell
