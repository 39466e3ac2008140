// File Export in a real drawing window: the dialog's answer reaches the writer of its format with
// the view's scrolling and rulers cancelled, and a failed export says why and leaves no file.
#include "DrawingWindowTest.h"
#include "edit/Selection.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "shell/CommandIds.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace quillet::shell {
namespace {

using namespace model;
namespace fs = std::filesystem;

// Runs the Export command with a scripted dialog answer and inspects the bytes of the file that
// results. A test draws boxes, calls answer() to set the format, path and options, dispatches
// Export, then reads the file back whole and picks header fields out by offset. The helpers read
// little-endian numbers, the byte order of both WMF and BMP. Failed and cancelled exports are
// judged by which files remain in the temporary directory.
std::vector<std::uint8_t> Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Each byte is widened to unsigned before shifting, so a high byte of 80 or more cannot reach
    // an int's sign bit. at() throws on a file that is too short. Bytes 76 00 00 00 give 118.
    return std::uint32_t{b.at(at)} | std::uint32_t{b.at(at + 1)} << 8 | std::uint32_t{b.at(at + 2)} << 16 |
           std::uint32_t{b.at(at + 3)} << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

class ExportWindowTest : public testing::DrawingWindowTest {
protected:
    QTemporaryDir dir;
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    // Leaves the box unselected, so a test can choose what a selection-only export contains.
    DrawObject& redBox(Rect box) {
        DrawObject& o = *CreateObject(doc(), ObjectType::Rectangle);
        o.as<BoxGeometry>().box = box;
        o.fill = *FindOrAddBrush(doc(), 0, 0, 255, 0, 0);
        return o;
    }
    // The dialog's answer: the format, the file (made empty, as the dialog makes a new name) and
    // the rest of the settings as given.
    void answer(int format, const std::string& file, bool selection = false, int width = 0, int height = 0) {
        // Captures by value because the function runs later, when Export is dispatched.
        dialogs.exportAnswer = [=](ExportSettings& s) {
            s.format = format;
            s.fileName = file;
            // The && keeps an existing file from being opened, which would empty it; created is
            // then false.
            s.created = !fs::exists(file) && std::ofstream(file).good();
            s.currentSelection = selection;
            s.width = width;
            s.height = height;
            return format;
        };
    }
};

TEST_F(ExportWindowTest, TheChosenFormatIsWrittenWhateverTheScrollAndRulers) {
    redBox({1440, 1440, 4320, 2880});
    DrawObject& second = redBox({5760, 1440, 7200, 2160});
    edit::SetSelected(editView(), second, true);
    // Scrolling and rulers would shift or shrink the output if the export used the view as it
    // stands.
    doc().rulerShown = 1;
    doc().originX = 720;
    doc().originY = 360;

    answer(kExportMetafile, path("all.wmf"));
    frame->dispatchCommand(CommandId::Export);
    const auto all = Slurp(path("all.wmf"));
    // An 18-byte header, a record's 4-byte size, its 2-byte function number and two 2-byte
    // parameters make 28.
    ASSERT_GE(all.size(), 28u);
    // The function number of the record that sets the window extent; height comes before width in
    // it.
    EXPECT_EQ(U16(all, 22), 0x020Cu);
    EXPECT_EQ(U16(all, 24), 96u) << "1440 units high";
    // Both boxes together span 1440 to 7200, and 5760 / 15 = 384 pixels.
    EXPECT_EQ(U16(all, 26), 384u) << "5760 units wide";

    answer(kExportMetafile, path("selection.wmf"), true);
    frame->dispatchCommand(CommandId::Export);
    const auto selection = Slurp(path("selection.wmf"));
    // Only the second box: 720 / 15 = 48 high and 1440 / 15 = 96 wide.
    EXPECT_EQ(U16(selection, 24), 48u);
    EXPECT_EQ(U16(selection, 26), 96u);

    // The display depth of a 16-colour screen, through the run's seam.
    app.exportDisplayDepth = 4;
    answer(kExportBitmap, path("sixteen.bmp"), false, 40, 20);
    frame->dispatchCommand(CommandId::Export);
    const auto bmp = Slurp(path("sixteen.bmp"));
    ASSERT_GE(bmp.size(), 54u);
    // Where the pixels start: 14 + 40 bytes of headers and 16 colours of 4 bytes make 118.
    EXPECT_EQ(U32(bmp, 10), 118u);
    // Bits per pixel, following the display depth set above.
    EXPECT_EQ(U16(bmp, 28), 4u);

    answer(kExportSvg, path("all.svg"));
    frame->dispatchCommand(CommandId::Export);
    EXPECT_GT(fs::file_size(path("all.svg")), 100u);
    answer(kExportPdf, path("all.pdf"));
    frame->dispatchCommand(CommandId::Export);
    EXPECT_EQ(Slurp(path("all.pdf")).at(0), '%');
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(ExportWindowTest, AFailedExportSaysWhyAndLeavesNoFileBehind) {
    redBox({1440, 1440, 4320, 2880});
    prompter.answer(platform::PromptAnswer::Ok);
    // A size far too large to export, so the failure comes after the file has been made.
    answer(kExportBitmap, path("huge.bmp"), false, 65535, 65535);
    frame->dispatchCommand(CommandId::Export);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].caption, "Quillet");
    EXPECT_NE(prompter.questions()[0].text.find("65535 × 65535"), std::string::npos)
        << prompter.questions()[0].text;
    EXPECT_FALSE(fs::exists(path("huge.bmp"))) << "the empty file the dialog made is gone";

    // A file that was there before stays as it was.
    std::ofstream(path("kept.bmp")) << "picture";
    prompter.answer(platform::PromptAnswer::Ok);
    // The file exists now, so created stays false and the failed export must not remove it.
    answer(kExportBitmap, path("kept.bmp"), false, 65535, 65535);
    frame->dispatchCommand(CommandId::Export);
    const auto kept = Slurp(path("kept.bmp"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "picture");
}

TEST_F(ExportWindowTest, CancelExportsNothing) {
    redBox({1440, 1440, 4320, 2880});
    // No exportAnswer is set, which stands for a cancelled dialog.
    frame->dispatchCommand(CommandId::Export);
    EXPECT_TRUE(fs::is_empty(dir.path().toStdString()));
}

} // namespace
} // namespace quillet::shell
