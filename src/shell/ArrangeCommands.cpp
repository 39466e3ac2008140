// The Layout menu's arrange commands on the active window's view.
#include "edit/ArrangeOrder.h"
#include "edit/Grouping.h"
#include "edit/TransformSelection.h"
#include "shell/DocumentWindow.h"
#include "shell/FrameWindow.h"
#include "view/DrawingView.h"

namespace quillet::shell {

namespace {

using C = CommandId;

// The command's operation on the window's view, when it shows a document.
template <void (*Operation)(edit::EditView&)> void OnView(FrameWindow&, DocumentWindow* child) {
    if (child && child->viewDocument() && child->view()) {
        Operation(*child->view());
    }
}

// A text edited in place ends first: its end stores the edit box's rectangle in the object, which
// would undo the turn of its box.
template <void (*Operation)(edit::EditView&)>
void TransformOnView(FrameWindow& frame, DocumentWindow* child) {
    frame.textEdit().end();
    OnView<Operation>(frame, child);
}

} // namespace

void FrameWindow::addArrangeCommands() {
    m_commands.add(C::BringToFront, OnView<edit::BringToFront>);
    m_commands.add(C::SendToBack, OnView<edit::SendToBack>);
    m_commands.add(C::RotateLeft, TransformOnView<edit::RotateLeft>);
    m_commands.add(C::RotateRight, TransformOnView<edit::RotateRight>);
    m_commands.add(C::FlipHorizontal, TransformOnView<edit::FlipHorizontal>);
    m_commands.add(C::FlipVertical, TransformOnView<edit::FlipVertical>);
    m_commands.add(C::Group, OnView<edit::GroupSelection>);
    m_commands.add(C::Ungroup, OnView<edit::UngroupSelection>);
}

} // namespace quillet::shell
