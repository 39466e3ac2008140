#include "platform/SpanUnion.h"

#include <algorithm>
#include <numeric>

namespace quillet::platform {

SpanUnion::SpanUnion(const Rect& bounds) {
    reset(bounds);
}

void SpanUnion::reset(const Rect& bounds) {
    m_bounds = bounds.isEmpty() ? Rect{} : bounds;
    const auto height = static_cast<std::size_t>(m_bounds.bottom - m_bounds.top);
    for (std::size_t i = 0; i < std::min(height, m_rows.size()); ++i) {
        m_rows[i].count = 0;
        m_rows[i].spill.clear();
    }
    m_rows.resize(height);
    m_next.resize(height + 1);
    std::iota(m_next.begin(), m_next.end(), 0);
}

void SpanUnion::span(int y, int x0, int x1) {
    if (!clipSpan(m_bounds, y, x0, x1)) {
        return;
    }
    const auto index = static_cast<std::size_t>(y - m_bounds.top);
    Row& runs = m_rows[index];
    if (runs.count <= 1) {
        // The usual rows, of no run or one: the span is set, merged with the run where the two
        // overlap or touch, or put beside it.
        Run& held = runs.held[0];
        if (runs.count == 0) {
            held = {x0, x1};
            runs.count = 1;
        } else if (x1 < held.first) {
            runs.held[1] = held;
            held = {x0, x1};
            runs.count = 2;
        } else if (x0 > held.second) {
            runs.held[1] = {x0, x1};
            runs.count = 2;
        } else {
            held = {std::min(held.first, x0), std::max(held.second, x1)};
        }
        if (runs.count == 1 && held.first == m_bounds.left && held.second == m_bounds.right) {
            m_next[index] = static_cast<int>(index) + 1; // covered: later parts skip it
        }
        return;
    }
    // The first run that ends at or after x0 touches or follows the new span.
    Run* first =
        std::lower_bound(runs.begin(), runs.end(), x0, [](const Run& r, int x) { return r.second < x; });
    Run* last = first;
    while (last != runs.end() && last->first <= x1) {
        x0 = std::min(x0, last->first);
        x1 = std::max(x1, last->second);
        ++last;
    }
    runs.replace(first, last, Run{x0, x1});
    if (runs.count == 1 && runs.begin()->first == m_bounds.left && runs.begin()->second == m_bounds.right) {
        m_next[index] = static_cast<int>(index) + 1; // covered: later parts skip it
    }
}

void SpanUnion::Row::replace(Run* first, Run* last, Run run) {
    const auto at = static_cast<std::size_t>(first - begin());
    const auto removed = static_cast<std::size_t>(last - first);
    const std::size_t size = static_cast<std::size_t>(count) + 1 - removed;
    if (count > 2) { // spilled
        spill.erase(spill.begin() + static_cast<std::ptrdiff_t>(at),
                    spill.begin() + static_cast<std::ptrdiff_t>(at + removed));
        spill.insert(spill.begin() + static_cast<std::ptrdiff_t>(at), run);
        if (size <= 2) {
            std::copy(spill.begin(), spill.end(), held);
            spill.clear();
        }
    } else if (size <= 2) {
        // In place: the runs after the removed ones move to follow the new one.
        Run moved[2];
        const std::size_t after = static_cast<std::size_t>(count) - at - removed;
        std::copy(held + at + removed, held + count, moved);
        held[at] = run;
        std::copy(moved, moved + after, held + at + 1);
    } else { // three runs: the row spills
        spill.assign(held, held + count);
        spill.insert(spill.begin() + static_cast<std::ptrdiff_t>(at), run);
    }
    count = static_cast<int>(size);
}

int SpanUnion::nextOpenRow(int y) {
    if (y >= m_bounds.bottom) {
        return y;
    }
    if (y < m_bounds.top) {
        return y;
    }
    auto index = static_cast<std::size_t>(y - m_bounds.top);
    std::size_t root = index;
    while (static_cast<std::size_t>(m_next[root]) != root) {
        root = static_cast<std::size_t>(m_next[root]);
    }
    // Shorten the chain so the next search from here is direct.
    while (index != root) {
        const auto next = static_cast<std::size_t>(m_next[index]);
        m_next[index] = static_cast<int>(root);
        index = next;
    }
    return m_bounds.top + static_cast<int>(root);
}

} // namespace quillet::platform
