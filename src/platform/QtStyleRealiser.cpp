/*
 * Stores pens, brushes and fonts in three slot tables and gives out numbers that encode slot and
 * kind. The create methods convert a request and pass it to add, while lookups and destroys go
 * through find, which checks the number before a slot is touched. Destroyed slots go on a free
 * list and are filled again before a table grows.
 */
#include "platform/QtStyleRealiser.h"

#include "platform/FontRealiser.h"

#include <QGuiApplication>

#include <algorithm>

namespace quillet::platform {

template <class T> model::RealisedHandle QtStyleRealiser::add(Table<T>& table, T value, Kind kind) {
    std::size_t index = 0;
    if (!table.freeEntries.empty()) {
        index = table.freeEntries.back();
        table.freeEntries.pop_back();
        table.entries[index] = std::move(value);
    } else {
        index = table.entries.size();
        table.entries.emplace_back(std::move(value));
    }
    // The first pen, in slot 0, gets (0 + 1) * 4 + 1 = 5; a brush in slot 2 gets 14, which find
    // turns back into kind 2 and slot 14 / 4 - 1 = 2.
    return (static_cast<model::RealisedHandle>(index) + 1) * 4 + kind;
}

template <class T>
const T* QtStyleRealiser::find(const Table<T>& table, model::RealisedHandle handle, Kind kind) {
    if (handle % 4 != kind || handle / 4 == 0) {
        return nullptr;
    }
    const std::size_t index = handle / 4 - 1;
    if (index >= table.entries.size() || !table.entries[index]) {
        return nullptr;
    }
    // The pointer leads into the table's vector, so a later create of the same kind may move the
    // value and leave it dangling.
    return &*table.entries[index];
}

template <class T> void QtStyleRealiser::remove(Table<T>& table, model::RealisedHandle handle, Kind kind) {
    // Without this check a second destroy would list the slot as free twice, and two later objects
    // would share it.
    if (find(table, handle, kind) == nullptr) {
        return;
    }
    const std::size_t index = handle / 4 - 1;
    table.entries[index].reset();
    table.freeEntries.push_back(index);
}

model::RealisedHandle QtStyleRealiser::createPen(const model::PenRequest& request) {
    return add(m_pens, penFrom(request), kPen);
}

model::RealisedHandle QtStyleRealiser::createBrush(const model::BrushRequest& request) {
    return add(m_brushes, brushFrom(request), kBrush);
}

model::RealisedHandle QtStyleRealiser::createFont(const model::FontRequest& request) {
    Font value = fontFrom(request);
    // Font matching needs the application object, so without one the font is stored but not
    // realised.
    if (QGuiApplication::instance() != nullptr) {
        realiseFont(value, value.height, value.width);
    }
    return add(m_fonts, std::move(value), kFont);
}

void QtStyleRealiser::destroyPen(model::RealisedHandle pen) {
    remove(m_pens, pen, kPen);
}
void QtStyleRealiser::destroyBrush(model::RealisedHandle brush) {
    remove(m_brushes, brush, kBrush);
}
void QtStyleRealiser::destroyFont(model::RealisedHandle font) {
    remove(m_fonts, font, kFont);
}

const Pen* QtStyleRealiser::pen(model::RealisedHandle handle) const {
    return find(m_pens, handle, kPen);
}
const Brush* QtStyleRealiser::brush(model::RealisedHandle handle) const {
    return find(m_brushes, handle, kBrush);
}
const Font* QtStyleRealiser::font(model::RealisedHandle handle) const {
    return find(m_fonts, handle, kFont);
}

std::size_t QtStyleRealiser::liveCount() const {
    // Holds because a slot is on the free list exactly while it is empty.
    const auto live = [](const auto& table) { return table.entries.size() - table.freeEntries.size(); };
    return live(m_pens) + live(m_brushes) + live(m_fonts);
}

} // namespace quillet::platform
