#pragma once
// The platform objects that draw styles, seen by the model only as opaque handles. The platform
// layer implements this on the real toolkit; tests use a fake.

#include <cstdint>
#include <string>

namespace quillet::model {

using RealisedHandle = std::uintptr_t; // 0 = nothing realised

enum class PenStyle { InsideFrame, Dash, Dot, DashDot, DashDotDot };

struct PenRequest {
    int pixelWidth = 1;
    PenStyle style = PenStyle::InsideFrame;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const PenRequest&, const PenRequest&) = default;
};

enum class BrushKind {
    Solid,
    BackDiagonal,
    Cross,
    DiagonalCross,
    ForwardDiagonal,
    Horizontal,
    Vertical,
    Hollow
};

struct BrushRequest {
    BrushKind kind = BrushKind::Solid;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const BrushRequest&, const BrushRequest&) = default;
};

enum class FontQuality { Proof, Draft };

struct FontRequest {
    std::string faceName;
    int height = 0; // cell height in device pixels
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    FontQuality quality = FontQuality::Proof;
    std::uint8_t charSet = 0;
    std::uint8_t pitchAndFamily = 0;
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// Each create returns a new handle (0 when the object cannot be made); each handle is destroyed
// exactly once through the matching destroy.
class StyleRealiser {
public:
    virtual ~StyleRealiser() = default;
    virtual RealisedHandle createPen(const PenRequest& request) = 0;
    virtual RealisedHandle createBrush(const BrushRequest& request) = 0;
    virtual RealisedHandle createFont(const FontRequest& request) = 0;
    virtual void destroyPen(RealisedHandle pen) = 0;
    virtual void destroyBrush(RealisedHandle brush) = 0;
    virtual void destroyFont(RealisedHandle font) = 0;
};

// Realises nothing: for headless work that never draws (dumping, rewriting files).
class NullRealiser final : public StyleRealiser {
public:
    RealisedHandle createPen(const PenRequest&) override { return 0; }
    RealisedHandle createBrush(const BrushRequest&) override { return 0; }
    RealisedHandle createFont(const FontRequest&) override { return 0; }
    void destroyPen(RealisedHandle) override {}
    void destroyBrush(RealisedHandle) override {}
    void destroyFont(RealisedHandle) override {}
};

} // namespace quillet::model
