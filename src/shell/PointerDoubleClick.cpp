/*
 * Fills the Pointer tool's double-click actions with callbacks that open a style dialog or start
 * text editing. The dialog callbacks hold the window by reference and ask it for its view at each
 * double click, whereas editText works on the view it is handed and needs no window.
 */
#include "shell/PointerDoubleClick.h"

#include "shell/DocumentWindow.h"
#include "shell/StyleMenuCommands.h"
#include "tools/ToolView.h"

namespace quillet::shell {

tools::PointerTool::DoubleClickActions DocumentPointerActions(DocumentWindow& window) {
    tools::PointerTool::DoubleClickActions actions;
    actions.fill = [&window](tools::ToolView&, model::DrawObject&) {
        FillFromDialog(window.app(), *window.view());
    };
    actions.lineEndings = [&window](tools::ToolView&, model::DrawObject&) {
        EndingsFromDialog(window.app(), *window.view());
    };
    actions.polygonType = [&window](tools::ToolView&, model::DrawObject& object) {
        PolygonTypeFromDialog(window.app(), *window.view(), object);
    };
    actions.editText = [](tools::ToolView& view, model::DrawObject& object, render::DevicePoint click) {
        view.beginTextEdit(object, click);
    };
    return actions;
}

} // namespace quillet::shell
