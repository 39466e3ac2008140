#include "platform/SpanUnion.h"

#include <algorithm>
#include <numeric>

namespace quillet::platform {

SpanUnion::SpanUnion(const Rect& bounds) : m_bounds(bounds.isEmpty() ? Rect{} : bounds) {
    const auto height = static_cast<std::size_t>(m_bounds.bottom - m_bounds.top);
    m_rows.resize(height);
    m_next.resize(height + 1);
    std::iota(m_next.begin(), m_next.end(), 0);
}

void SpanUnion::span(int y, int x0, int x1) {
    if (!clipSpan(m_bounds, y, x0, x1)) {
        return;
    }
    const auto index = static_cast<std::size_t>(y - m_bounds.top);
    std::vector<Run>& runs = m_rows[index];
    // The first run that ends at or after x0 touches or follows the new span.
    auto first =
        std::lower_bound(runs.begin(), runs.end(), x0, [](const Run& r, int x) { return r.second < x; });
    auto last = first;
    while (last != runs.end() && last->first <= x1) {
        x0 = std::min(x0, last->first);
        x1 = std::max(x1, last->second);
        ++last;
    }
    if (first == last) {
        runs.insert(first, Run{x0, x1});
    } else {
        *first = {x0, x1};
        runs.erase(first + 1, last);
    }
    if (runs.size() == 1 && runs.front().first == m_bounds.left && runs.front().second == m_bounds.right) {
        m_next[index] = static_cast<int>(index) + 1; // covered: later parts skip it
    }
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
