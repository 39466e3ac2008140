/*
 * Guards the changes to the state a Dc draws with. The mode setters keep the old value when given
 * one outside their enum, while saving pushes a whole copy of the state and restoring drops the
 * chosen level and everything above it.
 */
#include "platform/BasicDc.h"

namespace quillet::platform {

namespace {
// Deeper saving than this is refused; no caller nests anywhere near it, a hostile metafile might.
constexpr std::size_t kMaxSaveDepth = 1024;
} // namespace

BasicDc::BasicDc(Size pixelsPerInch) {
    m_state.mapping = Mapping(pixelsPerInch);
}

void BasicDc::setBackgroundMode(BackgroundMode mode) {
    if (mode == BackgroundMode::Opaque || mode == BackgroundMode::Transparent) {
        m_state.backgroundMode = mode;
    }
}

void BasicDc::setRasterOp(RasterOp op) {
    const int value = static_cast<int>(op);
    if (value >= 1 && value <= 16) {
        m_state.rasterOp = op;
    }
}

void BasicDc::setFillMode(FillMode mode) {
    if (mode == FillMode::Alternate || mode == FillMode::Winding) {
        m_state.fillMode = mode;
    }
}

void BasicDc::setTextJustification(int breakExtra, int breakCount) {
    if (breakCount <= 0) {
        breakExtra = 0;
        breakCount = 0;
    }
    m_state.breakExtra = breakExtra;
    m_state.breakCount = breakCount;
}

int BasicDc::saveState() {
    if (m_saved.size() >= kMaxSaveDepth) {
        return 0;
    }
    m_saved.push_back(m_state);
    // The hook runs after the push, so a subclass saves its own state at the same depth.
    onSave();
    return static_cast<int>(m_saved.size());
}

bool BasicDc::restoreState(int level) {
    const auto depth = static_cast<long long>(m_saved.size());
    // Negative levels count from the newest save: with three saves, -1 gives 3, -3 gives 1, and -4
    // gives 0, which is refused like level 0.
    const long long target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth) {
        return false;
    }
    const auto keep = static_cast<std::size_t>(target - 1);
    // Copied out before the resize destroys that entry.
    m_state = m_saved[keep];
    m_saved.resize(keep);
    onRestore(keep);
    return true;
}

} // namespace quillet::platform
