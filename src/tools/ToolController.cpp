/*
 * Keeps one tool object per palette id in an array indexed by the id's number, and forwards each
 * mouse message to the handler matching its kind. The caller names the tool with every dispatch,
 * as no active tool is remembered here. Cancelling, by contrast, goes to the whole array.
 */
#include "tools/ToolController.h"

#include "tools/ArrowHandleTool.h"
#include "tools/PolygonTools.h"
#include "tools/ShapeTools.h"
#include "tools/TextTool.h"

#include <utility>

namespace quillet::tools {

namespace {

std::size_t Index(ToolId id) {
    return static_cast<std::size_t>(id);
}

} // namespace

ToolController::ToolController(PointerTool::DoubleClickActions pointerActions) {
    // Each slot is chosen by id, so the order of these lines is free, but every id below
    // kToolCount needs one: an empty slot makes dispatch drop its messages silently. Ids that
    // share a class get separate instances, so Arc and Pie each keep their own stage and points.
    m_tools[Index(ToolId::Pointer)] = std::make_unique<PointerTool>(std::move(pointerActions));
    m_tools[Index(ToolId::Text)] = std::make_unique<TextTool>();
    m_tools[Index(ToolId::Line)] = std::make_unique<LineTool>();
    m_tools[Index(ToolId::Rectangle)] = std::make_unique<RectangleTool>();
    m_tools[Index(ToolId::RoundedRect)] = std::make_unique<RoundedRectTool>();
    m_tools[Index(ToolId::Circle)] = std::make_unique<CircleTool>();
    m_tools[Index(ToolId::Arc)] = std::make_unique<ArcTool>(model::ObjectType::Arc);
    m_tools[Index(ToolId::Pie)] = std::make_unique<ArcTool>(model::ObjectType::Pie);
    m_tools[Index(ToolId::Polygon)] = std::make_unique<PolygonClickTool>(model::ObjectType::Polygon);
    m_tools[Index(ToolId::Segment)] = std::make_unique<PolygonClickTool>(model::ObjectType::Segment);
    m_tools[Index(ToolId::Bezier)] = std::make_unique<PolygonClickTool>(model::ObjectType::Bezier);
    m_tools[Index(ToolId::OpenCurve)] = std::make_unique<FreehandTool>(model::ObjectType::OpenCurve);
    m_tools[Index(ToolId::ClosedCurve)] = std::make_unique<FreehandTool>(model::ObjectType::ClosedCurve);
    m_tools[Index(ToolId::ArrowHandle)] = std::make_unique<ArrowHandleTool>();
}
ToolController::~ToolController() = default;

Tool* ToolController::tool(ToolId id) const {
    const std::size_t i = Index(id);
    // The ids run from 0 to 13 and the array has 14 slots, so a value such as 14 yields null
    // instead of reading past the end.
    return i < m_tools.size() ? m_tools[i].get() : nullptr;
}

void ToolController::setTool(ToolId id, std::unique_ptr<Tool> tool) {
    const std::size_t i = Index(id);
    if (i < m_tools.size()) {
        // The tool that was in the slot is destroyed here, so pointers obtained earlier from
        // tool() for this id no longer hold.
        m_tools[i] = std::move(tool);
    }
}

void ToolController::dispatch(ToolId id, ToolView& view, MouseEvent kind, const ToolPoints& points) const {
    Tool* t = tool(id);
    if (!t) {
        return;
    }
    switch (kind) {
    case MouseEvent::Move:
        t->mouseMove(view, points);
        break;
    case MouseEvent::LeftDown:
        t->leftDown(view, points);
        break;
    case MouseEvent::LeftUp:
        t->leftUp(view, points);
        break;
    case MouseEvent::LeftDoubleClick:
        t->leftDoubleClick(view, points);
        break;
    case MouseEvent::RightDown:
        t->rightDown(view, points);
        break;
    case MouseEvent::RightUp:
    case MouseEvent::RightDoubleClick:
        break; // no tool acts on these
    }
}

void ToolController::cancel(ToolView& view) const {
    for (const auto& t : m_tools) {
        if (t) {
            t->cancel(view);
        }
    }
}

} // namespace quillet::tools
