#pragma once
// The printer of a run: the system's default destination (CUPS's default, as Qt Print Support
// reports it) until Printer Setup chooses another printer, paper or orientation, which then holds
// for the rest of the run.

#include <memory>

class QPrinter;

namespace quillet::shell {

class PrinterChoice {
public:
    PrinterChoice();
    ~PrinterChoice();
    PrinterChoice(const PrinterChoice&) = delete;
    PrinterChoice& operator=(const PrinterChoice&) = delete;

    // The printer to probe and print on: the chosen one while it can still be printed on (a PDF
    // file always can), else one for the system's default destination, made afresh when that
    // destination changes; null when there is none. Valid until the next call.
    QPrinter* current();
    // Makes printer the choice for the rest of the run.
    void choose(std::unique_ptr<QPrinter> printer);
    // The printer that current() gave last becomes the choice (after Printer Setup changed it).
    void keepCurrent();

private:
    std::unique_ptr<QPrinter> m_chosen;
    std::unique_ptr<QPrinter> m_default;
};

} // namespace quillet::shell
