#pragma once
// The selection of a document and the operations on it: every change of a selected flag goes
// through these, which keep selectionState, selectedObject and selectionBounds right and
// invalidate the handles that appear or go away.

#include "model/Geometry.h"

#include <cstddef>
#include <unordered_map>

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::edit {

class EditView;

// Clears every selected flag and the selection, and discards the view's undo record.
void DeselectAll(EditView& view);
// Sets or clears one object's flag and recomputes the selection. One walk over the list: a loop
// over many objects (a marquee, a group) goes through SelectionBatch instead.
void SetSelected(EditView& view, model::DrawObject& object, bool selected);
// Selects every unselected top-level object that shares the object's nonzero group number.
void SelectGroupMembers(EditView& view, const model::DrawObject& object);
// Offsets one object by (dx, dy) LogicalUnits (16-bit arithmetic, as stored).
void MoveObjectBy(EditView& view, model::DrawObject& object, int dx, int dy);
// The number of selected top-level objects.
std::size_t CountSelected(const model::DrawingDocument& document);

// A run of SetSelected calls done in linear time: set() changes the flag at once and invalidates
// the object's marks when the flag changes; the selection is recomputed once, by finish() or the
// destructor. The end state (selectionState, selectedObject, and selectionBounds whenever the
// state ends as Several) is that of the same SetSelected calls made one by one, and so are the
// invalidations, save the handle squares of selections that only existed between two calls and
// were never painted: the handles of the selection before the batch and of the one after it are
// invalidated. The marks of an object whose handles change colour without its flag changing are
// invalidated as well: the single object of before when the batch ends with several selected, and
// the single object of after when it began with several. A batch without set() calls changes and
// invalidates nothing. At most two walks over the list, one when every call selects. The batch must finish
// before anything else reads or changes the selection.
//
//     SelectionBatch batch(view);
//     for (DrawObject& o : document.objects) { if (Touches(o, marquee)) batch.set(o, true); }
//     batch.finish();
class SelectionBatch {
public:
    explicit SelectionBatch(EditView& view);
    ~SelectionBatch();
    SelectionBatch(const SelectionBatch&) = delete;
    SelectionBatch& operator=(const SelectionBatch&) = delete;

    // As SetSelected(view, object, selected), the recount deferred. object is a top-level object.
    void set(model::DrawObject& object, bool selected);
    // Recomputes the selection and invalidates its handles. Later calls do nothing.
    void finish();

private:
    // What the one-by-one calls would have left in selectedObject so far.
    enum class Single { Unchanged, Null, Known, Pending };

    void countOnce();

    EditView* m_view;
    std::size_t m_calls = 0;
    std::size_t m_count = 0; // selected objects after the calls so far, once counted
    bool m_counted = false;
    bool m_finished = false;
    Single m_single = Single::Unchanged;
    model::DrawObject* m_known = nullptr;
    // While Pending: the flags, at the moment the count last fell to one, of the objects changed
    // since; the survivor of that moment is resolved by the final walk.
    std::unordered_map<const model::DrawObject*, bool> m_flagsThen;
    // The first call's object, whether every call so far selected, and how many objects the
    // calls after the first selected while the count was put off.
    model::DrawObject* m_firstObject = nullptr;
    bool m_onlySelecting = false;
    std::size_t m_laterAdded = 0;
    // The selection before the first call: several objects, or the one object alone (else null).
    bool m_severalBefore = false;
    model::DrawObject* m_singleBefore = nullptr;
};

} // namespace quillet::edit
