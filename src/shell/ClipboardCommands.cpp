/*
 * Carries out the clipboard commands by gathering what the edit functions need and handing it over
 * in one call. Each command that changes the clipboard or the drawing takes a fresh snapshot of
 * the view's mapping and sizes, and opens the desktop clipboard for that call alone. Paste and
 * Duplicate also pass link hooks when the view sits in a document window.
 */
#include "shell/ClipboardCommands.h"

#include "edit/Clipboard.h"
#include "edit/ClipboardMetafile.h"
#include "render/RealiserStyleValues.h"
#include "shell/DialogRunner.h"
#include "shell/DocumentWindow.h"
#include "shell/LinkedSymbols.h"
#include "shell/QtClipboard.h"
#include "shell/WaitCursor.h"
#include "view/DrawingView.h"
#include "view/ViewEnvironment.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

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
    // The state points at this member, so a ViewState must stay where it was built: a copy's state
    // would still point into the first object.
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

namespace {

// The link steps of a paste into the view's document: its window is the view's host.
std::optional<SymbolLinkHooks> LinksFor(view::DrawingView& view, model::PasteMethod method) {
    // A view with another kind of host gives no hooks, and the edit functions then get a null
    // pointer in their place.
    auto* window = dynamic_cast<DocumentWindow*>(&view.host());
    if (!window) {
        return std::nullopt;
    }
    return SymbolLinkHooks(window->frame(), view.document(), LinkTargetOf(*window), method, true);
}

void Paste(view::DrawingView& view, model::PasteMethod method) {
    const WaitCursor wait;
    const ViewState s(view);
    const QtClipboard clipboard;
    auto links = LinksFor(view, method);
    // The hooks live in the local optional, so the pointer is good only until this function
    // returns.
    edit::PasteClipboard(view, s.state, clipboard, method, links ? &*links : nullptr);
}

} // namespace

void PasteCommand(view::DrawingView& view) {
    Paste(view, model::PasteMethod::SymbolNoLink);
}

void PasteSpecialCommand(view::DrawingView& view, int method) {
    // Any number other than the two tested pastes without a link. That includes the 0 the dialog
    // gives for Cancel, so a caller has to stop on 0 before coming here.
    Paste(view, method == kPasteLinked     ? model::PasteMethod::SymbolLinked
                : method == kPasteSeparate ? model::PasteMethod::SeparateObjects
                                           : model::PasteMethod::SymbolNoLink);
}

void DuplicateCommand(view::DrawingView& view) {
    const WaitCursor wait;
    const ViewState s(view);
    QtClipboard clipboard;
    // Duplicate takes the same link method as a plain Paste.
    auto links = LinksFor(view, model::PasteMethod::SymbolNoLink);
    edit::DuplicateSelection(view, s.state, clipboard, clipboard, links ? &*links : nullptr);
}

bool ClipboardHasPasteable() {
    return edit::CanPaste(QtClipboard());
}

} // namespace quillet::shell
