#include "edit/Selection.h"

#include "edit/EditView.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOffset.h"
#include "model/ObjectOperations.h"

#include <algorithm>

namespace quillet::edit {

using model::DrawingDocument;
using model::DrawObject;
using model::Rect;
using model::SelectionState;

namespace {

struct SelectionCount {
    std::size_t count = 0;
    Rect bounds;
    DrawObject* single = nullptr; // the first selected object; the only one when count is 1
};

SelectionCount CountWithBounds(DrawingDocument& document) {
    SelectionCount result;
    for (DrawObject& object : document.objects) {
        if (object.selected == 0) {
            continue;
        }
        const Rect r = model::ObjectBounds(object);
        if (result.count == 0) {
            result.bounds = r;
            result.single = &object;
        } else {
            result.bounds = model::Enclosing(result.bounds, r);
        }
        ++result.count;
    }
    return result;
}

} // namespace

void DeselectAll(EditView& view) {
    DrawingDocument& document = view.document();
    if (document.selectionState == SelectionState::Several) {
        view.invalidateSelectionHandles(document.selectionBounds);
    }
    for (DrawObject& object : document.objects) {
        if (object.selected != 0) {
            object.selected = 0;
            view.invalidateObjectHandles(object);
        }
    }
    document.selectedObject = nullptr;
    document.selectionState = SelectionState::None;
    DiscardUndo(view);
}

void SetSelected(EditView& view, DrawObject& object, bool selected) {
    SelectionBatch batch(view);
    batch.set(object, selected);
    batch.finish();
}

void SelectGroupMembers(EditView& view, const DrawObject& object) {
    const std::uint16_t group = object.group;
    if (group == 0) {
        return;
    }
    SelectionBatch batch(view);
    for (DrawObject& other : view.document().objects) {
        if (other.selected == 0 && other.group == group) {
            batch.set(other, true);
        }
    }
    batch.finish();
}

void MoveObjectBy(EditView& view, DrawObject& object, int dx, int dy) {
    if (dx == 0 && dy == 0) {
        return;
    }
    view.invalidateObjectArea(object);
    model::OffsetObject(object, dx, dy);
    view.invalidateObjectArea(object);
    model::MarkChanged(view);
}

std::size_t CountSelected(const DrawingDocument& document) {
    return static_cast<std::size_t>(std::count_if(document.objects.begin(), document.objects.end(),
                                                  [](const DrawObject& o) { return o.selected != 0; }));
}

SelectionBatch::SelectionBatch(EditView& view) : m_view(&view) {}

SelectionBatch::~SelectionBatch() {
    finish();
}

void SelectionBatch::countOnce() {
    const SelectionCount now = CountWithBounds(m_view->document());
    m_count = now.count;
    m_counted = true;
    if (m_calls > 1) {
        // Only selecting calls so far: the count never fell after the first call, so only that
        // call can have left one object, its own, as the selected one.
        if (m_count - m_laterAdded == 1) {
            m_single = Single::Known;
            m_known = m_firstObject;
        }
        return;
    }
    // After the first call: what its recount would have found.
    if (m_count == 0) {
        m_single = Single::Null;
    } else if (m_count == 1) {
        m_single = Single::Known;
        m_known = now.single;
    }
}

void SelectionBatch::set(DrawObject& object, bool selected) {
    DrawingDocument& document = m_view->document();
    // A run of selecting calls needs no count until its end or a deselecting call: the walk that
    // finish() makes anyway tells how many were selected before.
    if (m_calls >= 1 && !m_counted && !(m_onlySelecting && selected)) {
        countOnce();
    }
    const bool changed = (object.selected != 0) != selected;
    if (changed) {
        if (m_single == Single::Pending) {
            m_flagsThen.try_emplace(&object, object.selected != 0);
        }
        object.selected = selected ? 1 : 0;
        m_view->invalidateObjectHandles(object);
        if (m_counted) {
            m_count = selected ? m_count + 1 : m_count - 1;
        } else if (m_calls >= 1) {
            ++m_laterAdded;
        }
    }
    // The state is not written before finish(), so this is the selection before the batch.
    if (m_calls == 0) {
        m_firstObject = &object;
        m_onlySelecting = selected;
        m_severalBefore = document.selectionState == SelectionState::Several;
        m_singleBefore = document.selectionState == SelectionState::One ? document.selectedObject : nullptr;
        if (document.selectionState == SelectionState::Several) {
            m_view->invalidateSelectionHandles(document.selectionBounds);
        }
    }
    ++m_calls;
    if (!m_counted) {
        return;
    }
    if (m_count == 0) {
        m_single = Single::Null;
        m_flagsThen.clear();
    } else if (m_count == 1 && changed) {
        m_flagsThen.clear();
        if (selected) {
            m_single = Single::Known;
            m_known = &object;
        } else {
            // The survivor is the one object still selected; which one is found at finish().
            m_single = Single::Pending;
        }
    }
}

void SelectionBatch::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_calls == 0) {
        return;
    }
    DrawingDocument& document = m_view->document();
    const SelectionCount now = CountWithBounds(document);
    if (!m_counted && m_calls == 1) {
        // One call: its own recount decides.
        m_single = now.count == 0 ? Single::Null : now.count == 1 ? Single::Known : Single::Unchanged;
        m_known = now.single;
    } else if (!m_counted && now.count - m_laterAdded == 1) {
        // Selecting calls only, the first of which left its object alone selected.
        m_single = Single::Known;
        m_known = m_firstObject;
    }
    if (now.count > 1) {
        document.selectionState = SelectionState::Several;
        document.selectionBounds = now.bounds;
        switch (m_single) {
        case Single::Unchanged:
            break;
        case Single::Null:
            document.selectedObject = nullptr;
            break;
        case Single::Known:
            document.selectedObject = m_known;
            break;
        case Single::Pending:
            for (DrawObject& object : document.objects) {
                const auto then = m_flagsThen.find(&object);
                if (then != m_flagsThen.end() ? then->second : object.selected != 0) {
                    document.selectedObject = &object;
                    break;
                }
            }
            break;
        }
        m_view->invalidateSelectionHandles(now.bounds);
        // The one object selected before now shows the gray handles of a multiple selection.
        if (m_singleBefore != nullptr && m_singleBefore->selected != 0) {
            m_view->invalidateObjectHandles(*m_singleBefore);
        }
    } else if (now.count == 1) {
        document.selectionState = SelectionState::One;
        document.selectedObject = now.single;
        m_view->invalidateSelectionHandles(model::ObjectBounds(*now.single));
        // Left alone from a multiple selection, it shows its handles in black again.
        if (m_severalBefore) {
            m_view->invalidateObjectHandles(*now.single);
        }
    } else {
        document.selectionState = SelectionState::None;
        document.selectedObject = nullptr;
    }
    m_flagsThen.clear();
}

} // namespace quillet::edit
