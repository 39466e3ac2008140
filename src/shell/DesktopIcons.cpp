// quillet_desktop_icons OUTDIR: writes the program's pictures as icons of the desktop's icon
// theme under OUTDIR, laid out as the hicolor theme lays them out: SIZExSIZE/apps/quillet.png
// and SIZExSIZE/mimetypes/application-x-quillet-drawing.png and -library.png at the usual sizes,
// and the same names as SVG under scalable/. Run at build time; it needs no display.
#include "shell/WindowIcons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <functional>
#include <iostream>

namespace {

using Paint = std::function<void(QPainter&)>;

struct Icon {
    const char* context; // the theme's folder for its kind
    const char* name;
    Paint paint;
};

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WritePng(const Icon& icon, int size, const QString& dir) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(static_cast<double>(size) / quillet::shell::kIconDesignSize,
            static_cast<double>(size) / quillet::shell::kIconDesignSize);
    icon.paint(p);
    p.end();
    return QDir().mkpath(dir) && image.save(dir + "/" + icon.name + ".png", "PNG");
}

bool WriteSvg(const Icon& icon, const QString& dir) {
    if (!QDir().mkpath(dir)) {
        return false;
    }
    const int design = quillet::shell::kIconDesignSize;
    QSvgGenerator svg;
    svg.setFileName(dir + "/" + icon.name + ".svg");
    svg.setSize(QSize(design, design));
    svg.setViewBox(QRect(0, 0, design, design));
    svg.setTitle(icon.name);
    QPainter p;
    if (!p.begin(&svg)) {
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    icon.paint(p);
    return p.end();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quillet_desktop_icons OUTDIR\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const Icon icons[] = {
        {"apps", "quillet", quillet::shell::PaintMainPicture},
        {"mimetypes", "application-x-quillet-drawing", quillet::shell::PaintDrawingPicture},
        {"mimetypes", "application-x-quillet-library", quillet::shell::PaintLibraryPicture},
    };
    for (const Icon& icon : icons) {
        for (const int size : kSizes) {
            const QString dir = QString("%1/%2x%2/%3").arg(out).arg(size).arg(icon.context);
            if (!WritePng(icon, size, dir)) {
                std::cerr << "quillet_desktop_icons: cannot write " << icon.name << " in "
                          << dir.toStdString() << '\n';
                return 1;
            }
        }
        if (!WriteSvg(icon, out + "/scalable/" + icon.context)) {
            std::cerr << "quillet_desktop_icons: cannot write the scalable " << icon.name << '\n';
            return 1;
        }
    }
    return 0;
}
