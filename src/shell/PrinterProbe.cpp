#include "shell/PrinterProbe.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace quillet::shell {

bool ProbePrinter(PageSize& page) {
    page = PageSize{};
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return false;
    }
    QPrinter printer(info, QPrinter::PrinterResolution);
    const int resolution = printer.resolution();
    const QRect area = printer.pageLayout().paintRectPixels(resolution);
    if (resolution <= 0 || area.width() <= 0 || area.height() <= 0) {
        return false;
    }
    const long long w = static_cast<long long>(area.width()) * 1440 / resolution;
    const long long h = static_cast<long long>(area.height()) * 1440 / resolution;
    page.width = static_cast<int>(std::min<long long>(w, 32767));
    page.height = static_cast<int>(std::min<long long>(h, 32767));
    return true;
}

} // namespace quillet::shell
