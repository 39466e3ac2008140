#pragma once
// The union of spans within bounds, kept per row as sorted, disjoint runs. For figures built of
// many overlapping parts (wide polylines): adding a span costs a search in its row, not its
// width, and rows already covered from edge to edge are passed over by the parts that follow,
// so the work follows what the figure covers rather than how often it covers it.

#include "platform/Rasteriser.h"

#include <utility>
#include <vector>

namespace quillet::platform {

class SpanUnion final : public SpanSink {
public:
    explicit SpanUnion(const Rect& bounds);
    // Empties the union and gives it new bounds, keeping its storage for the next figure.
    void reset(const Rect& bounds);
    void span(int y, int x0, int x1) override;
    int nextOpenRow(int y) override;
    const Rect& bounds() const { return m_bounds; }
    // fn(y, x0, x1) for every run, top to bottom, left to right.
    template <class Fn> void forEachRun(Fn&& fn) const;

private:
    using Run = std::pair<int, int>; // [first, second)
    // A row's runs, sorted: the first two held in place (most rows of a band have one or two),
    // the rest, when there are more, all in spill.
    struct Row {
        Run held[2];
        int count = 0;
        std::vector<Run> spill;

        Run* begin() { return count <= 2 ? held : spill.data(); }
        Run* end() { return begin() + count; }
        const Run* begin() const { return count <= 2 ? held : spill.data(); }
        const Run* end() const { return begin() + count; }
        // Replaces the runs [first, last) by run.
        void replace(Run* first, Run* last, Run run);
    };
    Rect m_bounds;
    std::vector<Row> m_rows;
    // m_next[i]: a row index at or after i that may still be open (a chain to follow and shorten);
    // the last entry stands for the bottom.
    std::vector<int> m_next;
};

// fillWideLine (see Rasteriser.h) into a union, its calls to the union direct.
void fillWideLine(Point a, Point b, int width, const Rect& bounds, SpanUnion& sink);

template <class Fn> void SpanUnion::forEachRun(Fn&& fn) const {
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        for (const Run& run : m_rows[row]) {
            fn(m_bounds.top + static_cast<int>(row), run.first, run.second);
        }
    }
}

} // namespace quillet::platform
