/*
 * Answers the renderers' pen, brush and font lookups by passing each handle to a QtStyleRealiser
 * and returning its pointer unchanged, null included. Only a reference is held, so the realiser
 * must outlive this object.
 */
#pragma once
// The style values behind the handles of the platform's style realiser.

#include "platform/QtStyleRealiser.h"
#include "render/RenderContext.h"

namespace quillet::render {

class RealiserStyleValues final : public StyleValues {
public:
    explicit RealiserStyleValues(const platform::QtStyleRealiser& realiser) : m_realiser(realiser) {}
    const platform::Pen* pen(model::RealisedHandle h) const override { return m_realiser.pen(h); }
    const platform::Brush* brush(model::RealisedHandle h) const override { return m_realiser.brush(h); }
    const platform::Font* font(model::RealisedHandle h) const override { return m_realiser.font(h); }

private:
    const platform::QtStyleRealiser& m_realiser;
};

} // namespace quillet::render
