#pragma once
// A large repaint of a raster surface painted in horizontal bands at the same time, one band a
// thread, each with a RasterDc of its own over the same pixels limited to its rows; the caller
// waits for all of them. Every pixel comes out as painting the whole area with one RasterDc gives
// it: bands never overlap, each paints its objects in the same order, and drawing whose pixels
// depend on more than the band's own (RasterDc::faithfulToBand) has the whole area painted again
// on the calling thread.
//
// A small area, or a run with one paint thread, is painted at once on the calling thread, as a
// single RasterDc would.

#include "platform/DcTypes.h"

#include <QImage>
#include <QRegion>

#include <functional>
#include <vector>

namespace quillet::platform {

class PaintThreads;
class RasterDc;

// Bands are at least this many rows high.
inline constexpr int kMinBandRows = 48;
// An area of fewer pixels than this is painted in one piece.
inline constexpr long long kMinBandedPixels = 160LL * 1024;

// Paints the part of the area of the surface that update (pixels, right and bottom exclusive)
// covers, into dc, whose clipping the caller may change. It must paint every pixel given to it
// as a repaint of that area does, erasing first: the whole area is painted again when a band
// came out unfaithful. Called on several threads at once, so it may only read what is shared.
using BandPaint = std::function<void(RasterDc& dc, const Rect& update)>;

// How many bands a repaint of bounds gets on threads threads: one when it is small.
int BandCount(const Rect& bounds, int threads);

// bounds cut into count bands of whole rows, top to bottom, their heights differing by at most
// one row; fewer when bounds has fewer rows.
std::vector<Rect> SplitIntoBands(const Rect& bounds, int count);

// Paints area (within the surface) of surface, a Format_RGB32 image, through paint: in
// bands when bands is not 1 (0: as BandCount decides for the threads given, by default the
// run's shared ones), else with one RasterDc over the surface limited to area. The Dcs have the
// resolution pixelsPerInch. The surface must not be painted on by anything else meanwhile.
// True when the bands' pixels stand; false when the area was painted in one piece (one band, or
// again after a band came out unfaithful).
bool PaintInBands(QImage& surface, Size pixelsPerInch, const QRegion& area, const BandPaint& paint,
                  int bands = 0, PaintThreads* threads = nullptr);

} // namespace quillet::platform
