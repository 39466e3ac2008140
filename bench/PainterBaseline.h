#pragma once
// The baseline of the painting benchmarks: the figures, texts and pictures a renderer walk asks a
// Dc for, taken down once, then drawn straight with QPainter. Both sides draw the same picture
// work on the same surface: the same shapes at the same device coordinates, the same pens (width,
// colour, dash pattern), hatch brushes anchored at the same brush origin over the background
// colour, the same fonts and text lines, the same bitmaps stretched into their boxes. What the
// baseline does not do is the renderer's own work: walking the list, selecting styles, mapping
// coordinates, laying out text and decoding bitmaps and metafiles.
//
// Failure: a verb the baseline cannot replay the same way (an inverting raster operation, a
// mirrored block transfer, justified text, ...) is counted in unsupported(); a benchmark with a
// nonzero count must not be trusted.

#include "platform/DcTypes.h"
#include "platform/Image.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace quillet::platform {
class Dc;
}

namespace quillet::bench {

class PainterBaseline {
public:
    // Runs draw against a Dc that takes every call down; text is measured with the fonts the
    // raster Dc uses, so text wraps where it wraps on the surface. Needs a QGuiApplication.
    static PainterBaseline Capture(const std::function<void(platform::Dc&)>& draw);

    // Draws everything that was taken down onto surface, antialiasing off.
    void paint(QImage& surface) const;

    std::size_t primitiveCount() const { return m_primitives.size(); }
    std::size_t styleCount() const { return m_styles.size(); }
    std::size_t unsupported() const { return m_unsupported; }

    enum class Kind { Line, Polyline, Rectangle, RoundRect, Ellipse, Arc, Pie, Chord, Polygon, Text, Image };

    // Pens, brushes and fonts made once per distinct combination, as the style tables do.
    struct Style {
        QPen pen;
        QBrush brush;
        QPoint brushOrigin;
        bool opaque = true;
        QColor background;
        QFont font;
    };

    struct Primitive {
        Kind kind = Kind::Line;
        int style = 0;
        int clip = -1;         // index into clips, -1 unclipped
        QRect box;             // figures, pictures: in QPainter's terms
        int a = 0;             // arc start angle (1/16 degree); corner width; picture source index
        int b = 0;             // arc span (1/16 degree); corner height; polygon winding fill
        std::size_t first = 0; // points, texts or images
        std::size_t count = 0;
    };

private:
    friend class CaptureDc;

    std::vector<Primitive> m_primitives;
    std::vector<Style> m_styles;
    std::vector<QPoint> m_points;
    std::vector<QString> m_texts;
    std::vector<platform::Image> m_images;
    std::vector<QRect> m_sources;
    std::vector<QRect> m_clips;
    std::size_t m_unsupported = 0;
};

} // namespace quillet::bench
