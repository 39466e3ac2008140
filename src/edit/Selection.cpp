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

// The selected top-level objects, counted in one walk; the unselected objects of a nonzero group
// number are collected in the same walk when collected is given.
SelectionBatch::Tally CountWithBounds(DrawingDocument& document, std::uint16_t group = 0,
                                      std::vector<DrawObject*>* collected = nullptr) {
    SelectionBatch::Tally result;
    for (DrawObject& object : document.objects) {
        if (object.selected != 0) {
            result.add(object, model::ObjectBounds(object));
        } else if (collected != nullptr && object.group == group) {
            collected->push_back(&object);
        }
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
        batch.visit(other, other.selected == 0 && other.group == group);
    }
    batch.finish();
}

void SetSelectedWithGroup(EditView& view, DrawObject& object, bool selected) {
    std::vector<DrawObject*> members;
    SelectionBatch::Tally after;
    {
        SelectionBatch batch(view);
        batch.set(object, selected);
        if (object.selected != 0 && object.group != 0) {
            batch.m_collectGroup = object.group;
            batch.m_collected = &members;
        }
        batch.finish();
        after = batch.m_final;
    }
    if (members.empty()) {
        return;
    }
    // The walk above found the selection and the members as SelectGroupMembers would find them.
    SelectionBatch batch(view, after);
    for (DrawObject* member : members) {
        batch.set(*member, true);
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

void SelectionBatch::Tally::add(DrawObject& object, const Rect& r) {
    if (count == 0) {
        bounds = r;
        first = &object;
    } else {
        bounds = model::Enclosing(bounds, r);
    }
    ++count;
}

SelectionBatch::SelectionBatch(EditView& view) : m_view(&view), m_document(&view.document()) {}

SelectionBatch::SelectionBatch(EditView& view, const Tally& exact)
    : m_view(&view), m_document(&view.document()), m_source(Source::Kept), m_tally(exact) {}

SelectionBatch::Tally SelectionBatch::selectionNow() {
    if (m_source == Source::Kept || (m_source == Source::Visits && m_visits == m_document->objects.size())) {
        return m_tally;
    }
    return CountWithBounds(*m_document);
}

SelectionBatch::~SelectionBatch() {
    finish();
}

void SelectionBatch::countOnce() {
    const Tally now = selectionNow();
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
        m_known = now.first;
    }
}

void SelectionBatch::set(DrawObject& object, bool selected) {
    if (m_source == Source::Visits) {
        m_source = Source::Walk;
    }
    change(object, selected);
}

void SelectionBatch::visit(DrawObject& object, bool take) {
    visitWith(object, take, nullptr);
}

void SelectionBatch::visit(DrawObject& object, bool take, const Rect& bounds) {
    visitWith(object, take, &bounds);
}

void SelectionBatch::visitWith(DrawObject& object, bool take, const Rect* bounds) {
    startsWalk(object);
    if (take) {
        change(object, true);
    }
    if (m_source == Source::Visits) {
        ++m_visits;
        if (object.selected != 0) {
            m_tally.add(object, bounds != nullptr ? *bounds : model::ObjectBounds(object));
        }
    }
}

void SelectionBatch::startsWalk(const DrawObject& object) {
    if (&object == &m_document->objects.front()) {
        m_source = Source::Visits;
        m_tally = {};
        m_visits = 0;
    }
}

void SelectionBatch::change(DrawObject& object, bool selected) {
    DrawingDocument& document = *m_document;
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
        if (m_source == Source::Kept) {
            if (selected) {
                m_tally.add(object, model::ObjectBounds(object));
            } else {
                m_source = Source::Walk;
            }
        }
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
    DrawingDocument& document = *m_document;
    const Tally now =
        m_collected != nullptr ? CountWithBounds(document, m_collectGroup, m_collected) : selectionNow();
    m_final = now;
    if (!m_counted && m_calls == 1) {
        // One call: its own recount decides.
        m_single = now.count == 0 ? Single::Null : now.count == 1 ? Single::Known : Single::Unchanged;
        m_known = now.first;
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
        document.selectedObject = now.first;
        m_view->invalidateSelectionHandles(model::ObjectBounds(*now.first));
        // Left alone from a multiple selection, it shows its handles in black again.
        if (m_severalBefore) {
            m_view->invalidateObjectHandles(*now.first);
        }
    } else {
        document.selectionState = SelectionState::None;
        document.selectedObject = nullptr;
    }
    m_flagsThen.clear();
}

} // namespace quillet::edit
