// Plays raw bytes as a metafile onto a recording device context, which draws nothing; the
// player must frame, bound and stop on its own, and what it reports must add up.
#include "platform/MetafilePlayer.h"
#include "platform/RecordingDc.h"

#include <cstdlib>
#include <span>

using namespace quillet::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RecordingDc dc;
    const int before = dc.saveState();
    const PlayResult result = PlayMetafile(std::span(data, size), dc);
    if (result.recordsSkipped > result.recordsPlayed) {
        std::abort();
    }
    if (result.stop && result.stop->offset > size) {
        std::abort();
    }
    // The saves the metafile made are closed: the caller's own save is the newest again.
    if (!dc.restoreState(before) || dc.restoreState(-1)) {
        std::abort();
    }
    return 0;
}
