// A print driven against a stand-in printer: the jobs it starts and sends, their names and
// pages, and what cancelling and failures do.
#include "output/PrintJob.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "output/PagePreview.h"
#include "platform/QtStyleRealiser.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillet::output {
namespace {

using namespace model;

// Pages of 3 × 2 inches; a job's page is kept when it is sent.
class FakePrinter final : public PrintDevice {
public:
    explicit FakePrinter(int ppi) : m_ppi(ppi) {}
    platform::Size pixelsPerInch() const override { return {m_ppi, m_ppi}; }
    // The name is recorded before a refusal, so names.size() is the current job's number and
    // refused jobs count too. The painter belongs to the printer and lasts until endJob.
    QPainter* beginJob(std::string_view name) override {
        names.emplace_back(name);
        if (refuseJob == static_cast<int>(names.size())) {
            return nullptr;
        }
        m_page = QImage(3 * m_ppi, 2 * m_ppi, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the paper must be filled.
        m_page.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_page);
        // Runs once the page is ready but before the caller can draw, and not for a refused job.
        if (onBegin) {
            onBegin(static_cast<int>(names.size()));
        }
        return m_painter.get();
    }
    bool endJob(bool abandon) override {
        // Painting must end before the page is kept or replaced. Abandoning is tested first, so a
        // job thrown away is neither sent nor failed.
        m_painter.reset();
        if (abandon) {
            ++abandoned;
            return true;
        }
        if (failSend == static_cast<int>(names.size())) {
            return false;
        }
        sent.push_back(m_page);
        return true;
    }

    std::vector<std::string> names; // every job begun, in order
    std::vector<QImage> sent;
    int abandoned = 0;
    // The default 0 matches no job, since the first one already makes names.size() 1.
    int refuseJob = 0; // the job number (from 1) that cannot start
    int failSend = 0;  // the job number that cannot be sent
    std::function<void(int job)> onBegin;

private:
    int m_ppi;
    QImage m_page;
    // Declared after m_page so that it is destroyed first: a QPainter must not outlive the image
    // it paints on.
    std::unique_ptr<QPainter> m_painter;
};

class FakeMonitor final : public PrintMonitor {
public:
    // The answer stays the same until a test changes the flag, so a cancel holds for later
    // questions too.
    bool cancelled() override {
        ++asked;
        return cancel;
    }
    void beep() override { ++beeps; }
    bool cancel = false;
    int asked = 0;
    int beeps = 0;
};

class PrintJobTest : public ::testing::Test {
protected:
    platform::QtStyleRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);

    void SetUp() override {
        shared.openDocuments.add(*doc);
        // A black square one inch on a side, an inch from the page's left and half an inch down.
        DrawObject& square = *CreateObject(*doc, ObjectType::Rectangle);
        square.as<BoxGeometry>().box = {1440, 720, 2880, 2160};
        square.fill = *FindOrAddBrush(*doc, 0, 0, 0, 0, 0);
        // With the square these make 21 objects, the number behind the count of cancel questions.
        // They stay within 0.07 inch of the page's corner, clear of the pixels tested.
        for (int i = 0; i < 20; ++i) {
            CreateObject(*doc, ObjectType::Circle)->as<BoxGeometry>().box = {0, 0, 100, 100};
        }
    }
    void TearDown() override {
        FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }
};

TEST_F(PrintJobTest, EachCopyIsAJobOfItsOwnNamedAfterTheFrame) {
    FakePrinter printer(100);
    FakeMonitor monitor;
    EXPECT_TRUE(PrintCopies(*doc, realiser, printer, 3, monitor));
    EXPECT_EQ(printer.names, (std::vector<std::string>{"Quillet", "Quillet", "Quillet"}));
    ASSERT_EQ(printer.sent.size(), 3u);
    EXPECT_EQ(monitor.beeps, 0);
    EXPECT_GT(monitor.asked, 3 * 21); // before every object of every copy
}

// At 100 pixels per inch the square covers [100, 200] × [50, 150], at 300 it covers [300, 600] ×
// [150, 450]. The outside samples keep 2 pixels away to leave room for the outline.
TEST_F(PrintJobTest, ThePageIsDrawnAtTrueSizeAtThePrintersResolution) {
    for (const int ppi : {100, 300}) {
        SCOPED_TRACE(ppi);
        FakePrinter printer(ppi);
        FakeMonitor monitor;
        ASSERT_TRUE(PrintCopies(*doc, realiser, printer, 1, monitor));
        ASSERT_EQ(printer.sent.size(), 1u);
        const QImage& page = printer.sent[0];
        const auto black = [&](int x, int y) { return (page.pixel(x, y) & 0xFFFFFF) == 0; };
        // The square covers [ppi, 2 ppi] × [ppi / 2, 3 ppi / 2] with its outline.
        EXPECT_TRUE(black(ppi + 2, ppi / 2 + 2));
        EXPECT_TRUE(black(2 * ppi - 1, 3 * ppi / 2 - 1));
        EXPECT_FALSE(black(ppi - 2, ppi));
        EXPECT_FALSE(black(2 * ppi + 2, ppi));
        EXPECT_FALSE(black(ppi + 10, ppi / 2 - 2));
    }
    EXPECT_EQ(doc->outputMode, 0);
}

// Zero copies succeed without a single beginJob, whereas a cancelled or failed print returns
// false.
TEST_F(PrintJobTest, NoCopiesPrintNothingAndSucceed) {
    FakePrinter printer(100);
    FakeMonitor monitor;
    EXPECT_TRUE(PrintCopies(*doc, realiser, printer, 0, monitor));
    EXPECT_TRUE(printer.names.empty());
}

TEST_F(PrintJobTest, CancellingDuringTheSecondCopyThrowsItAwayAndStartsNoThird) {
    FakePrinter printer(100);
    FakeMonitor monitor;
    // The flag is false for job 1 and turns true as job 2 begins, so the next question that copy
    // asks is answered with a cancel.
    printer.onBegin = [&](int job) { monitor.cancel = job == 2; };
    EXPECT_FALSE(PrintCopies(*doc, realiser, printer, 3, monitor));
    EXPECT_EQ(printer.names.size(), 2u);
    EXPECT_EQ(printer.sent.size(), 1u);
    EXPECT_EQ(printer.abandoned, 1);
    EXPECT_EQ(monitor.beeps, 0);
}

// Unlike a cancel, a failure does not end the run: jobs 1 and 3 are still sent. All three names
// appear in both cases because a refused job is recorded too.
TEST_F(PrintJobTest, AFailedCopyFailsThePrintButTheOthersArePrinted) {
    struct Case {
        const char* name;
        int refuse, failSend, beeps;
    } cases[] = {{"a job that cannot start beeps", 2, 0, 1},
                 {"a job that cannot be sent is silent", 0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrinter printer(100);
        printer.refuseJob = c.refuse;
        printer.failSend = c.failSend;
        FakeMonitor monitor;
        EXPECT_FALSE(PrintCopies(*doc, realiser, printer, 3, monitor));
        EXPECT_EQ(printer.names.size(), 3u);
        EXPECT_EQ(printer.sent.size(), 2u);
        EXPECT_EQ(monitor.beeps, c.beeps);
    }
}

// Across, 12240 / 612 = 20 units make a pixel; down, 15840 / 396 = 40 do. The square's 1440 to
// 2880 becomes 72 to 144 and its 720 to 2160 becomes 18 to 54, twice as wide as high.
TEST_F(PrintJobTest, ThePreviewScalesThePageIntoTheBoxEachAxisOnItsOwn) {
    // A box of 612 × 396 pixels for a 12240 × 15840 page: 72 pixels per inch across, 36 down.
    const QImage box = RenderPagePreview(*doc, realiser, 612, 396, 12240, 15840);
    ASSERT_EQ(box.size(), QSize(612, 396));
    const auto at = [&](int x, int y) { return box.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(0, 200), 0u); // the paper's edge
    EXPECT_EQ(at(611, 200), 0u);
    // White this close to the side shows that the black at column 0 is a line and not a fill.
    EXPECT_EQ(at(5, 200), 0xFFFFFFu);
    // The square covers [72, 144] × [18, 54].
    EXPECT_EQ(at(100, 36), 0u);
    EXPECT_EQ(at(70, 36), 0xFFFFFFu);
    EXPECT_EQ(at(146, 36), 0xFFFFFFu);
    EXPECT_EQ(at(100, 16), 0xFFFFFFu);
    EXPECT_EQ(at(100, 56), 0xFFFFFFu);
    EXPECT_EQ(doc->outputMode, 0);
}

} // namespace
} // namespace quillet::output
