#pragma once
// At start-up, the unsaved work that runs which did not end normally (a crash, a kill, a power
// cut) left as recovery copies is offered in one question naming the documents. Accepted, each
// copy opens as an untitled drawing or library marked changed, so that nothing is saved over a
// file without the user's word, and its own recovery copy is written before the old ones go.
// Declined, the copies are kept for one more start, where they are offered again; declined a
// second time, they are removed.

#include <string>

namespace quillet::shell {

class FrameWindow;

// Offers the copies left under directory; the number of documents opened from them.
int OfferLeftCopies(FrameWindow& frame, const std::string& directory);

} // namespace quillet::shell
