// Scan conversion: clipped lines give exactly the pixels of the whole line inside the bounds;
// one-pixel outlines of every small ellipse and rounded rectangle are closed curves.
#include "platform/Rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace quillet::platform {
namespace {

using Pixels = std::set<std::pair<int, int>>;

TEST(Rasteriser, ClippedLinesKeepThePixelsAndStepsOfTheWholeLine) {
    std::mt19937 random(11);
    const auto coordinate = [&] { return static_cast<int>(random() % 81) - 20; };
    const Rect everything{-100, -100, 100, 100};
    for (int i = 0; i < 2000; ++i) {
        const Point a{coordinate(), coordinate()};
        const Point b{coordinate(), coordinate()};
        const Rect bounds{coordinate(), coordinate(), coordinate() + 30, coordinate() + 30};
        std::set<std::tuple<int, int, long long>> expected;
        forEachLinePixel(a, b, everything, [&](int x, int y, long long k) {
            if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) {
                expected.insert({x, y, k});
            }
        });
        std::set<std::tuple<int, int, long long>> clipped;
        forEachLinePixel(a, b, bounds, [&](int x, int y, long long k) {
            if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) {
                clipped.insert({x, y, k});
            }
        });
        ASSERT_EQ(clipped, expected) << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }
}

// A comb of 40 teeth: 80 crossings on every row of the teeth, more than are sorted one by one.
// Pixels whose centres are inside are in, a left edge counts as in and a right one as out, under
// both rules, and every pixel is given once.
TEST(Rasteriser, RowsWithManyCrossingsFillByTheSameRules) {
    std::vector<PointF> comb;
    for (int k = 0; k < 40; ++k) {
        comb.push_back({4.0 * k, 10});
        comb.push_back({4.0 * k + 2, 10});
        comb.push_back({4.0 * k + 2, 50});
        comb.push_back({4.0 * k + 4, 50});
    }
    comb.back() = {158, 60};
    comb.push_back({0, 60});
    const int counts[] = {static_cast<int>(comb.size())};
    struct Collect final : SpanSink {
        std::vector<std::pair<int, int>> pixels;
        void span(int y, int x0, int x1) override {
            for (int x = x0; x < x1; ++x) {
                pixels.emplace_back(x, y);
            }
        }
    };
    for (const FillMode mode : {FillMode::Alternate, FillMode::Winding}) {
        for (const Rect& bounds : {Rect{-5, 0, 170, 70}, Rect{31, 20, 97, 55}}) {
            Collect sink;
            fillPolygons(comb, counts, mode, bounds, sink);
            const Pixels got(sink.pixels.begin(), sink.pixels.end());
            EXPECT_EQ(got.size(), sink.pixels.size()) << "a pixel given twice";
            Pixels expected;
            for (int y = std::max(10, bounds.top); y < std::min(60, bounds.bottom); ++y) {
                for (int x = std::max(0, bounds.left); x < std::min(158, bounds.right); ++x) {
                    if (y >= 50 || x % 4 < 2) {
                        expected.insert({x, y});
                    }
                }
            }
            EXPECT_EQ(got, expected) << "mode " << static_cast<int>(mode) << " bounds " << bounds.left;
        }
    }
}

// Polygons of whole points within 2^20 of the origin, the raster Dc's, fill exactly the pixels
// whose centres they hold by their rule: a centre on a left edge in, on a right edge out, decided
// here in whole numbers (x0 + N / D at or left of x when N <= (x - x0) D). Random polygons of
// few and of many points (rows of more than 64 crossings), near the origin and near 2^20, where
// floating-point crossings are least precise.
TEST(Rasteriser, PolygonsOfWholePointsFillThePixelsTheirEdgesCrossToExactly) {
    std::mt19937 random(19);
    int differing = 0;
    long long filled = 0;
    for (int round = 0; round < 120; ++round) {
        const int far = round % 2 == 0 ? 0 : (round % 4 == 1 ? (1 << 20) - 90 : -(1 << 20));
        const int size = round % 5 == 0 ? 240 : 8;
        std::vector<PointF> points;
        for (int i = 0; i < size; ++i) {
            const auto v = [&] { return far + static_cast<int>(random() % 91); };
            points.push_back({static_cast<double>(v()), static_cast<double>(v())});
        }
        const int counts[] = {size / 2, size - size / 2};
        const Rect bounds{far + 5, far + 3, far + 87, far + 89};
        const FillMode mode = round % 3 == 0 ? FillMode::Winding : FillMode::Alternate;
        PixelMask mask(bounds);
        fillPolygons(points, counts, mode, bounds, mask);
        for (int y = bounds.top; y < bounds.bottom; ++y) {
            for (int x = bounds.left; x < bounds.right; ++x) {
                int winding = 0;
                int crossings = 0;
                std::size_t at = 0;
                for (const int n : counts) {
                    for (int i = 0; i < n; ++i) {
                        PointF p = points[at + static_cast<std::size_t>(i)];
                        PointF q = points[at + static_cast<std::size_t>((i + 1) % n)];
                        int direction = 1;
                        if (p.y == q.y) {
                            continue;
                        }
                        if (p.y > q.y) {
                            std::swap(p, q);
                            direction = -1;
                        }
                        if (y < p.y || y >= q.y) {
                            continue;
                        }
                        const auto x0 = static_cast<long long>(p.x);
                        const auto d = static_cast<long long>(q.y - p.y);
                        const long long numerator =
                            (y - static_cast<long long>(p.y)) * static_cast<long long>(q.x - p.x);
                        if (numerator <= (x - x0) * d) {
                            winding += direction;
                            ++crossings;
                        }
                    }
                    at += static_cast<std::size_t>(n);
                }
                const bool in = mode == FillMode::Winding ? winding != 0 : crossings % 2 == 1;
                differing += in != mask.test(x, y) ? 1 : 0;
                filled += in ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(filled, 25000);
}

TEST(Rasteriser, LinesStartAtTheirFirstPointAndStopOneShortOfTheLast) {
    std::vector<std::pair<int, int>> pixels;
    forEachLinePixel({0, 0}, {4, 2}, {-10, -10, 10, 10}, [&](int x, int y, long long) {
        pixels.push_back({x, y});
    });
    EXPECT_EQ(pixels, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}, {3, 2}}));
}

bool eightConnected(const Pixels& pixels) {
    if (pixels.empty()) {
        return false;
    }
    Pixels seen{*pixels.begin()};
    std::vector<std::pair<int, int>> todo{*pixels.begin()};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const std::pair<int, int> n{x + dx, y + dy};
                if (pixels.count(n) != 0 && seen.insert(n).second) {
                    todo.push_back(n);
                }
            }
        }
    }
    return seen.size() == pixels.size();
}

TEST(Rasteriser, OnePixelOutlinesAreClosedAndReachEverySideOfTheBox) {
    for (int w = 1; w <= 40; w += (w < 8 ? 1 : 3)) {
        for (int h = 1; h <= 40; h += (h < 8 ? 1 : 3)) {
            for (const Size corner : {Size{w, h}, Size{w / 3, h / 3}}) {
                const RoundShape shape{{0, 0, w, h}, corner};
                Pixels ring;
                Pixels interior;
                for (int y = 0; y < h; ++y) {
                    RingRow row;
                    ASSERT_TRUE(ringRow(shape, 1, y, row)) << w << "x" << h << " row " << y;
                    for (int x = row.outer0; x <= row.outer1; ++x) {
                        (x >= row.inner0 && x <= row.inner1 ? interior : ring).insert({x, y});
                    }
                }
                EXPECT_TRUE(eightConnected(ring)) << w << "x" << h << " corner " << corner.width;
                int left = w;
                int right = -1;
                for (const auto& [x, y] : ring) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    EXPECT_TRUE(y >= 0 && y < h);
                }
                EXPECT_EQ(left, 0) << w << "x" << h;
                EXPECT_EQ(right, w - 1) << w << "x" << h;
                // The interior never touches the outside: each interior pixel's four
                // neighbours are ring or interior.
                for (const auto& [x, y] : interior) {
                    for (const auto& n : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1},
                                          std::pair{x, y + 1}}) {
                        EXPECT_TRUE(ring.count(n) + interior.count(n) == 1)
                            << w << "x" << h << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace quillet::platform
