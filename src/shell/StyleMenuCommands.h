#pragma once
// The Style menu's commands as the frame and the Pointer's double clicks run them: the dialogs
// come from the run's DialogRunner, owned by the view (and so centred on the frame).

namespace quillet::model {
class DrawObject;
}

namespace quillet::view {
class DrawingView;
}

namespace quillet::shell {

struct AppContext;

void FillFromDialog(AppContext& app, view::DrawingView& view);
void LinesFromDialog(AppContext& app, view::DrawingView& view);
void EndingsFromDialog(AppContext& app, view::DrawingView& view);
void FontFromDialog(AppContext& app, view::DrawingView& view);
void PolygonTypeFromDialog(AppContext& app, view::DrawingView& view, model::DrawObject& object);

} // namespace quillet::shell
