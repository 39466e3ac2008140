#pragma once
// The selection of a document and the operations on it: every change of a selected flag goes
// through these, which keep selectionState, selectedObject and selectionBounds right and
// invalidate the handles that appear or go away.

#include "model/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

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
// SetSelected(view, object, selected), then SelectGroupMembers(view, object) when the object ends
// selected: the same flags, state and invalidations as those two calls, as a Shift-click makes
// them. One walk over the list when no member is left to select, else two.
void SetSelectedWithGroup(EditView& view, model::DrawObject& object, bool selected);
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
// invalidates nothing. At most two walks over the list, one when every call selects, none when
// the calls come from visit() over the whole list. The batch must finish before anything else
// reads or changes the selection.
//
//     SelectionBatch batch(view);
//     for (DrawObject& o : document.objects) { batch.visit(o, Touches(o, marquee)); }
//     batch.finish();
class SelectionBatch {
public:
    explicit SelectionBatch(EditView& view);
    ~SelectionBatch();
    SelectionBatch(const SelectionBatch&) = delete;
    SelectionBatch& operator=(const SelectionBatch&) = delete;

    // As SetSelected(view, object, selected), the recount deferred. object is a top-level object.
    void set(model::DrawObject& object, bool selected);
    // As set(object, true) when take is true. Called for every top-level object in list order
    // (a visit of the front object begins such a walk, and a set() after it ends its use), it
    // counts the selection as it goes, so that finish() needs no walk of its own.
    void visit(model::DrawObject& object, bool take);
    // The same for a caller that has the object's bounds (ObjectBounds) at hand.
    void visit(model::DrawObject& object, bool take, const model::Rect& bounds);
    // Recomputes the selection and invalidates its handles. Later calls do nothing.
    void finish();

    // The selected objects: how many, their enclosing bounds, and the first in list order.
    struct Tally {
        std::size_t count = 0;
        model::Rect bounds;
        model::DrawObject* first = nullptr;
        void add(model::DrawObject& object, const model::Rect& objectBounds);
    };

private:
    friend void SetSelectedWithGroup(EditView&, model::DrawObject&, bool);
    // Where finish() finds the selection: by a walk of its own, from the walk of visit() calls,
    // or from the tally of the selection before the batch (exact), kept up to date by set().
    enum class Source { Walk, Visits, Kept };

    // A batch that starts from the given exact tally of the present selection.
    SelectionBatch(EditView& view, const Tally& exact);
    Tally selectionNow();
    // visit() with the object's bounds, or null to find them only when it is selected.
    void visitWith(model::DrawObject& object, bool take, const model::Rect* bounds);
    void startsWalk(const model::DrawObject& object);
    void change(model::DrawObject& object, bool selected);
    // What the one-by-one calls would have left in selectedObject so far.
    enum class Single { Unchanged, Null, Known, Pending };

    void countOnce();

    EditView* m_view;
    model::DrawingDocument* m_document;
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
    Source m_source = Source::Walk;
    Tally m_tally;
    std::size_t m_visits = 0;
    // When set, finish()'s walk collects here the unselected objects of this group number.
    std::uint16_t m_collectGroup = 0;
    std::vector<model::DrawObject*>* m_collected = nullptr;
    Tally m_final; // the selection finish() found
};

} // namespace quillet::edit
