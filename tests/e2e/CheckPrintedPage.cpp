// Compares the page a printer made (rendered at 96 pixels per inch) with the page Quillet
// exports at 96 pixels per inch, for the drawing make_print_drawing writes: the red rectangle's
// edges, the hatch lines, and every other mark the export shows.
// usage: check_printed_page EXPORT.png PRINTED.ppm LEFT TOP
//   LEFT, TOP: where the page's top-left corner (the printable area's) lies on the paper, pixels
// Exit 0 when they match, 1 with the reasons otherwise.
#include <QImage>

#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

bool Red(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 100 && qBlue(p) < 100;
}
bool Blue(QRgb p) {
    return qBlue(p) > 150 && qRed(p) < 150 && qGreen(p) < 150;
}
bool Marked(QRgb p) {
    return qGray(p) < 230 || Red(p) || Blue(p);
}

// The first and last positions along a row (or column) where in holds.
template <class In> std::pair<int, int> Span(int from, int to, In in) {
    int first = -1, last = -1;
    for (int i = from; i < to; ++i) {
        if (in(i)) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    return {first, last};
}

// The number of runs along a column where in holds.
template <class In> int Runs(int from, int to, In in) {
    int runs = 0;
    bool was = false;
    for (int i = from; i < to; ++i) {
        const bool is = in(i);
        runs += is && !was;
        was = is;
    }
    return runs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: check_printed_page EXPORT.png PRINTED.ppm LEFT TOP\n";
        return 2;
    }
    const QImage exported(QString::fromLocal8Bit(argv[1]));
    const QImage printed(QString::fromLocal8Bit(argv[2]));
    const int left = std::atoi(argv[3]);
    const int top = std::atoi(argv[4]);
    if (exported.isNull() || printed.isNull()) {
        std::cerr << "cannot read the pictures\n";
        return 1;
    }
    const auto e = [&](int x, int y) {
        return exported.valid(x, y) ? exported.pixel(x, y) : qRgb(255, 255, 255);
    };
    const auto p = [&](int x, int y) {
        return printed.valid(x + left, y + top) ? printed.pixel(x + left, y + top) : qRgb(255, 255, 255);
    };
    bool ok = true;
    const auto within = [&](const char* what, std::pair<int, int> a, std::pair<int, int> b) {
        if (a.first < 0 || b.first < 0 || std::abs(a.first - b.first) > 1 ||
            std::abs(a.second - b.second) > 1) {
            std::cerr << what << ": exported " << a.first << ".." << a.second << ", printed " << b.first
                      << ".." << b.second << "\n";
            ok = false;
        }
    };
    // The red rectangle's edges, across its middle row and column.
    within("red rectangle, left and right", Span(0, 400, [&](int x) { return Red(e(x, 144)); }),
           Span(0, 400, [&](int x) { return Red(p(x, 144)); }));
    within("red rectangle, top and bottom", Span(0, 400, [&](int y) { return Red(e(192, y)); }),
           Span(0, 400, [&](int y) { return Red(p(192, y)); }));
    // The hatch: a blue line every 8 pixels down the hatched rectangle.
    const int exportedLines = Runs(244, 334, [&](int y) { return Blue(e(192, y)); });
    const int printedLines = Runs(244, 334, [&](int y) { return Blue(p(192, y)); });
    if (exportedLines < 10 || std::abs(exportedLines - printedLines) > 1) {
        std::cerr << "hatch lines: exported " << exportedLines << ", printed " << printedLines << "\n";
        ok = false;
    }
    // Every mark of the export has one on the printed page within a pixel.
    long long marks = 0, found = 0;
    for (int y = 0; y < exported.height(); ++y) {
        for (int x = 0; x < exported.width(); ++x) {
            if (!Marked(e(x, y))) {
                continue;
            }
            ++marks;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = Marked(p(x + dx, y + dy));
                }
            }
            found += near;
        }
    }
    if (marks < 1000 || found * 100 < marks * 95) {
        std::cerr << "marks of the export found on the printed page: " << found << " of " << marks << "\n";
        ok = false;
    }
    std::cout << "red rectangle, " << printedLines << " hatch lines, " << found << " of " << marks
              << " marks found\n";
    return ok ? 0 : 1;
}
