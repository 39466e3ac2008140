#include "render/BezierCurve.h"

#include <cmath>
#include <vector>

namespace quillet::render {

namespace {

// binom(m, k) for k = 0 … m: each starts at 1, is multiplied by m, m − 1, … down to k + 1 and
// divided by m − k, m − k − 1, … down to 2. The products for successive k share their factors,
// so they are formed once from k = m downwards (the same multiplications in the same order);
// once a product overflows, every smaller k's does too and its divisions cannot bring it back.
std::vector<double> Binomials(int m) {
    std::vector<double> c(static_cast<std::size_t>(m) + 1, 1.0);
    double product = 1.0;
    for (int k = m; k >= 0; --k) {
        if (k < m) {
            product *= k + 1;
        }
        double v = product;
        if (std::isfinite(v)) {
            for (int f = m - k; f >= 2; --f) {
                v /= f;
            }
        }
        c[static_cast<std::size_t>(k)] = v;
    }
    return c;
}

// base^0 … base^(p.size() - 1) into p, by repeated multiplication.
void Powers(double base, std::vector<double>& p) {
    p[0] = 1.0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        p[i] = p[i - 1] * base;
    }
}

} // namespace

std::array<CurvePoint, kBezierSegments + 1> BezierPoints(std::span<const model::Point> control) {
    std::array<CurvePoint, kBezierSegments + 1> out{};
    if (control.empty()) {
        return out;
    }
    const int m = static_cast<int>(control.size()) - 1;
    const std::vector<double> binom = Binomials(m);
    std::vector<double> tk(binom.size());
    std::vector<double> uk(binom.size());
    for (int i = 0; i <= kBezierSegments; ++i) {
        const double t = i == 0 ? 0.0 : i * 0.05;
        Powers(t, tk);
        Powers(1.0 - t, uk);
        CurvePoint p;
        for (int k = 0; k <= m; ++k) {
            const auto ku = static_cast<std::size_t>(k);
            const double w = binom[ku] * tk[ku] * uk[static_cast<std::size_t>(m - k)];
            p.x += w * control[static_cast<std::size_t>(k)].x;
            p.y += w * control[static_cast<std::size_t>(k)].y;
        }
        out[static_cast<std::size_t>(i)] = p;
    }
    return out;
}

} // namespace quillet::render
