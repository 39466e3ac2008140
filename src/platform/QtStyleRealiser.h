#pragma once
// The style realiser of the model's tables on this platform: each create keeps the pen, brush or
// font as a Dc value behind a new handle; renderers look the value up and select it. Fonts are
// also realised into the font cache at once (with a QGuiApplication), so painting never waits
// for a font to be matched. Handles are never reused while alive; 0 is never handed out.
//
// Failure: a lookup of 0, of a destroyed handle or of a handle of another kind gives null; a
// destroy of such a handle does nothing.

#include "model/StyleRealiser.h"
#include "platform/DcTypes.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quillet::platform {

class QtStyleRealiser final : public model::StyleRealiser {
public:
    model::RealisedHandle createPen(const model::PenRequest& request) override;
    model::RealisedHandle createBrush(const model::BrushRequest& request) override;
    model::RealisedHandle createFont(const model::FontRequest& request) override;
    void destroyPen(model::RealisedHandle pen) override;
    void destroyBrush(model::RealisedHandle brush) override;
    void destroyFont(model::RealisedHandle font) override;

    const Pen* pen(model::RealisedHandle handle) const;
    const Brush* brush(model::RealisedHandle handle) const;
    const Font* font(model::RealisedHandle handle) const;

    // Objects created and not yet destroyed, of all kinds.
    std::size_t liveCount() const;

private:
    // A handle is (slot index + 1) × 4 + kind, so the three kinds never share a handle.
    template <class T> struct Table {
        std::vector<std::optional<T>> entries;
        std::vector<std::size_t> freeEntries;
    };
    enum Kind : model::RealisedHandle { kPen = 1, kBrush = 2, kFont = 3 };

    template <class T> static model::RealisedHandle add(Table<T>& table, T value, Kind kind);
    template <class T> static const T* find(const Table<T>& table, model::RealisedHandle handle, Kind kind);
    template <class T> static void remove(Table<T>& table, model::RealisedHandle handle, Kind kind);

    Table<Pen> m_pens;
    Table<Brush> m_brushes;
    Table<Font> m_fonts;
};

} // namespace quillet::platform
