#include "shell/PrinterChoice.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace quillet::shell {

namespace {

bool CanPrintOn(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat
               ? !printer.outputFileName().isEmpty()
               : !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

} // namespace

PrinterChoice::PrinterChoice() = default;
PrinterChoice::~PrinterChoice() = default;

QPrinter* PrinterChoice::current() {
    if (m_chosen && CanPrintOn(*m_chosen)) {
        return m_chosen.get();
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        m_default.reset();
        return nullptr;
    }
    if (!m_default || m_default->printerName() != info.printerName()) {
        // The printer's highest resolution: the page is drawn as vector paths, so this only
        // sets how finely they are placed and how thin the thinnest line is.
        m_default = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // Qt starts every printer on its own default paper; the printer's is the one to use.
        if (const QPageSize paper = info.defaultPageSize(); paper.isValid()) {
            m_default->setPageSize(paper);
        }
    }
    return m_default.get();
}

void PrinterChoice::choose(std::unique_ptr<QPrinter> printer) {
    m_chosen = std::move(printer);
}

void PrinterChoice::keepCurrent() {
    if (m_default && !(m_chosen && CanPrintOn(*m_chosen))) {
        m_chosen = std::move(m_default);
    }
}

} // namespace quillet::shell
