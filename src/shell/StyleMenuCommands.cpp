// The Style menu's handlers in the frame's command table, and the dialog steps they share with
// the Pointer's double clicks.
#include "shell/StyleMenuCommands.h"

#include "edit/FontCommands.h"
#include "edit/StyleCommands.h"
#include "shell/AppContext.h"
#include "shell/DocumentWindow.h"
#include "shell/FrameWindow.h"
#include "view/DrawingView.h"

namespace quillet::shell {

namespace {

// The style is a template argument, so each instance is a plain function with the signature the
// command table takes. A null child, or a child whose view is null, makes the command do nothing.
template <edit::FontStyleCommandId Style> void FontStyle(FrameWindow&, DocumentWindow* child) {
    if (view::DrawingView* view = child ? child->view() : nullptr) {
        edit::FontStyleCommand(*view, Style);
    }
}

} // namespace

// The edit command drives the step: it hands the callback a choice, the callback shows the dialog
// on it, and the dialog's result goes back to the command. The lambda captures by reference, so it
// is valid only during this call.
void FillFromDialog(AppContext& app, view::DrawingView& view) {
    edit::FillCommand(view, [&](edit::FillChoice& choice) {
        return app.dialogs.fillColor(&view, choice, app.screenPixelsPerInchY);
    });
}

void LinesFromDialog(AppContext& app, view::DrawingView& view) {
    edit::LinesCommand(view, [&](edit::LineChoice& choice) {
        return app.dialogs.penStyle(&view, choice, app.screenPixelsPerInchY);
    });
}

// The start code comes by value, so the choice can travel back only as the callback's result. The
// radio setting is held in the app context, so it is shared by the views.
void EndingsFromDialog(AppContext& app, view::DrawingView& view) {
    edit::EndingsCommand(view, [&](int startCode) {
        return app.dialogs.lineEndings(&view, startCode, app.lineEndingsRadio, app.screenPixelsPerInchY);
    });
}

void FontFromDialog(AppContext& app, view::DrawingView& view) {
    edit::FontCommand(view, [&](model::CurrentFont& font) {
        return app.dialogs.fontsSelect(&view, font, app.screenPixelsPerInchY);
    });
}

// Has no entry in the command table below, since it needs an object and the table's handlers are
// given only a frame and a child.
void PolygonTypeFromDialog(AppContext& app, view::DrawingView& view, model::DrawObject& object) {
    edit::PolygonTypeCommand(view, object,
                             [&](model::ObjectType type) { return app.dialogs.polygonType(&view, type); });
}

// The handlers capture nothing and reach the app through the frame they are called with, so the
// table keeps no pointers to windows or views.
void FrameWindow::addStyleCommands() {
    using C = CommandId;
    m_commands.add(C::Fill, [](FrameWindow& frame, DocumentWindow* child) {
        if (view::DrawingView* view = child ? child->view() : nullptr) {
            FillFromDialog(frame.app(), *view);
        }
    });
    m_commands.add(C::Lines, [](FrameWindow& frame, DocumentWindow* child) {
        if (view::DrawingView* view = child ? child->view() : nullptr) {
            LinesFromDialog(frame.app(), *view);
        }
    });
    m_commands.add(C::Endings, [](FrameWindow& frame, DocumentWindow* child) {
        if (view::DrawingView* view = child ? child->view() : nullptr) {
            EndingsFromDialog(frame.app(), *view);
        }
    });
    m_commands.add(C::Font, [](FrameWindow& frame, DocumentWindow* child) {
        if (view::DrawingView* view = child ? child->view() : nullptr) {
            FontFromDialog(frame.app(), *view);
        }
    });
    using S = edit::FontStyleCommandId;
    m_commands.add(C::Plain, FontStyle<S::Plain>);
    m_commands.add(C::Bold, FontStyle<S::Bold>);
    m_commands.add(C::Italic, FontStyle<S::Italic>);
    m_commands.add(C::Underline, FontStyle<S::Underline>);
    m_commands.add(C::Strikeout, FontStyle<S::Strikeout>);
}

} // namespace quillet::shell
