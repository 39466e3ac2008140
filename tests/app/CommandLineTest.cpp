// The headless command-line modes, run as a user runs them: the real binary on real files.
#include "app/CommandLine.h"
#include "app/DocumentJson.h"
#include "app/JsonWriter.h"
#include "model/ByteReader.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "support/DrawingFixtures.h"
#include "support/LibraryFixtures.h"

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet::app {
namespace {

namespace fs = std::filesystem;

// What a run through the shell gives back, for tests that need not tell the two output streams
// apart.
struct RunResult {
    // -1 when the process popen started did not exit normally.
    int exitCode;
    std::string output; // standard output and standard error together
};

// Goes through a shell, which splits args into words, so the paths put into it must hold no spaces
// or shell characters. The redirection is needed because popen's pipe carries standard output
// alone.
RunResult RunQuillet(const std::string& args) {
    const std::string command = std::string(QUILLET_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) {
        out.append(buf.data(), n);
    }
    // pclose waits for the process and returns a wait status, not an exit code, hence the macros.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// One run of the binary with its two output streams apart and the most memory it held.
struct Captured {
    int exitCode = -1; // -1 when a signal ended it
    std::string out;   // standard output, up to keepBytes of it
    // Counts what was read from the pipe, including bytes beyond keepBytes that out does not hold.
    std::size_t outBytes = 0;
    std::string err;
    // Taken from ru_maxrss, which Linux gives in KiB.
    long maxResidentKiB = 0;
};

// Runs the binary with args; standard output goes to outputPath when one is given. A run that
// takes longer than 60 seconds is killed.
Captured RunCaptured(const std::vector<std::string>& args, const fs::path& errPath,
                     const std::string& outputPath = {}, std::size_t keepBytes = 1 << 24) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    // Forking directly, without a shell, passes the arguments on verbatim and lets wait4 report
    // the resource usage of this one process.
    const pid_t pid = ::fork();
    // The pending alarm survives execv, so a binary that hangs is ended by the signal and its
    // exitCode comes back as -1. Exit code 127 means the binary could not be started.
    if (pid == 0) {
        ::alarm(60);
        // With an output path the pipe carries nothing, but the child keeps its write end open
        // until it exits, so the parent's read loop still waits for the end of the run. The file
        // is opened without O_CREAT and must exist already, as the device files used here do.
        const int out = outputPath.empty() ? pipeFds[1] : ::open(outputPath.c_str(), O_WRONLY);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::close(pipeFds[0]);
        // execv wants an array of mutable pointers ended by null. The pointers refer to the
        // strings in args, which stay alive in the child until the program is replaced.
        std::vector<char*> argv{const_cast<char*>(QUILLET_BINARY)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(QUILLET_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Captured c;
    std::array<char, 65536> buf{};
    // The pipe is drained before waiting for the child: a child that writes more than the pipe
    // holds would block, and a parent already waiting would never empty it.
    for (ssize_t n; (n = ::read(pipeFds[0], buf.data(), buf.size())) > 0;) {
        c.outBytes += static_cast<std::size_t>(n);
        // out never grows past keepBytes, so the subtraction cannot wrap. With keepBytes 0 nothing
        // is stored and the output is just counted.
        c.out.append(buf.data(), std::min(static_cast<std::size_t>(n), keepBytes - c.out.size()));
    }
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.maxResidentKiB = usage.ru_maxrss;
    // Standard error went to a file instead of a second pipe, so the loop above had one stream to
    // read. The file is complete here because the child has ended.
    std::ifstream errIn(errPath);
    std::stringstream errText;
    errText << errIn.rdbuf();
    c.err = errText.str();
    return c;
}

// Takes the position of the first non-space character as a line's indent and returns the largest.
// An empty or blank line would give npos, the highest value there is, so the text must have none.
std::size_t LongestIndent(const std::string& text) {
    std::size_t longest = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        longest = std::max(longest, line.find_first_not_of(' '));
    }
    return longest;
}

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty vector, which is
// why callers compare sizes before they index the result.
std::vector<std::uint8_t> Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test an empty directory of its own. The process id in the name keeps test processes
// running side by side apart; tests within one process take turns with the same name, since
// TearDown removes it.
class CommandLineTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quillet-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces a file of the same name. The stream closes when the function returns, so the bytes
    // are on file before a run opens it.
    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    }
    // Every run reuses the same stderr.txt, which is truncated at the start; earlier results are
    // unaffected because Captured holds its own copy of the text.
    Captured Run(const std::vector<std::string>& args, const std::string& outputPath = {},
                 std::size_t keepBytes = 1 << 24) {
        return RunCaptured(args, dir / "stderr.txt", outputPath, keepBytes);
    }
};

// A drawing of symbols nested depth deep, the innermost holding lines Lines.
std::vector<std::uint8_t> NestedSymbolsDrawing(int depth, int lines) {
    quillet::testing::RecordBytes record;
    record.word(102, 1);
    quillet::testing::Bytes file = record.bytes();
    // Nesting comes from order alone: the record written after a symbol is read as its first
    // child, so writing the symbols one after another puts each inside the one before.
    for (int level = 0; level < depth; ++level) {
        file.append(quillet::testing::Header(22, 0, 0, 0, 0, 0, 0, 0))
            .append(quillet::testing::SymbolGeometryBytes(0, 0, 100, 100, 0, "", "", 0, true));
    }
    // The seventh header value is 1 while another line follows and 0 on the last, so three lines
    // carry 1, 1, 0. The remainders keep the coordinates small however many lines are asked for.
    for (int i = 0; i < lines; ++i) {
        file.append(quillet::testing::Header(1, 0, 0, 0, 0, 0, i + 1 < lines ? 1 : 0, 0))
            .rect(i % 100, 0, 50, i % 50);
    }
    return file.data;
}

// Checks that each fragment occurs somewhere in the dump; order and nesting are not pinned. In the
// raw strings \r\n stands for the JSON escapes, not for real line breaks.
TEST_F(CommandLineTest, DumpShowsTheDocumentedNames) {
    const auto fixture = quillet::testing::EverythingDrawing();
    const auto file = Write("all.qlp", fixture.bytes.data);
    const RunResult r = RunQuillet("--dump " + file.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* expected : {
             R"("kind": "drawing")",
             R"("rulerShown": 0)",
             R"("originX": 720)",
             R"("originY": 1440)",
             R"("modified": 0)",
             R"("faceName": "Tms Rmn")",
             R"("text": "Hello\r\nWorld")",
             R"("type": "Pie")",
             R"("widthBytes": 6)",
             R"("planes": 4)",
             R"("mappingMode": 8)",
             R"("byteCount": 40)",
             R"("libraryPath": "/home/user/Parts.qlb")",
             R"("symbolNumber": "3")",
             R"("orientation": 2)",
             R"("children": [)",
             R"("hatch": 6)",
             R"("dash": 4)",
             R"("lineEndings": 8)",
             R"("useCount": 4)",
         }) {
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected;
    }
}

TEST_F(CommandLineTest, ExportRewritesTheDrawing) {
    const auto fixture = quillet::testing::EverythingDrawing();
    const auto in = Write("in.qlp", fixture.bytes.data);
    const RunResult r = RunQuillet("--export " + (dir / "out.qlp").string() + " " + in.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto out = Slurp(dir / "out.qlp");
    // Equal sizes are required first, so that the loop below can index both byte vectors with i.
    ASSERT_EQ(out.size(), fixture.bytes.size());
    // Everything but the words that reading clears or rebuilds comes back exactly.
    for (std::size_t i = 0; i < out.size(); ++i) {
        // ignoredWords holds the offset of the first byte of each two-byte word, so a byte is
        // skipped when its own offset or the one before is listed: an entry 40 skips bytes 40 and
        // 41. The test for i > 0 keeps i - 1 from wrapping.
        if (!fixture.ignoredWords.count(i) && !(i > 0 && fixture.ignoredWords.count(i - 1))) {
            ASSERT_EQ(out[i], fixture.bytes.data[i]) << "at byte " << i;
        }
    }
    // Covers the skipped words too, as they look after reading. The comparison relies on the dump
    // not naming the file it came from.
    EXPECT_EQ(RunQuillet("--dump " + (dir / "out.qlp").string()).output,
              RunQuillet("--dump " + in.string()).output);
}

// Takes one library through dump, rewrite and picture export; the extension of the output file
// decides between the last two.
TEST_F(CommandLineTest, ALibraryIsDumpedRewrittenAndPictured) {
    const auto fixture = quillet::testing::SampleLibrary();
    const auto in = Write("parts.qlb", fixture.bytes.data);
    const RunResult dump = RunQuillet("--dump " + in.string());
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    for (const char* expected : {
             R"("kind": "library")",
             R"("lastSymbolNumber": 7)",
             R"("dependentName": "/home/user/Other.qlb")",
             R"("dependentEntry": 4)",
             R"("entryNumber": 5)",
             R"("description": "Resistor, 10k")",
             R"("readOnly": 1)",
             R"("libraryPath": "/home/user/Parts.qlb")",
         }) {
        EXPECT_NE(dump.output.find(expected), std::string::npos) << expected;
    }
    const RunResult rewrite = RunQuillet("--export " + (dir / "out.qlb").string() + " " + in.string());
    ASSERT_EQ(rewrite.exitCode, 0) << rewrite.output;
    const auto out = Slurp(dir / "out.qlb");
    ASSERT_EQ(out.size(), fixture.bytes.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!fixture.ignoredWords.count(i) && !(i > 0 && fixture.ignoredWords.count(i - 1))) {
            ASSERT_EQ(out[i], fixture.bytes.data[i]) << "at byte " << i;
        }
    }
    const RunResult picture = RunQuillet("--export " + (dir / "first.png").string() + " " + in.string());
    ASSERT_EQ(picture.exitCode, 0) << picture.output;
    // Shows that the file decodes as an image; what it pictures is checked in the thumbnail test
    // for libraries.
    EXPECT_FALSE(QImage(QString::fromStdString((dir / "first.png").string())).isNull());
}

TEST_F(CommandLineTest, DamagedFilesAreRefusedAndNothingIsWritten) {
    const auto fixture = quillet::testing::EverythingDrawing();
    // The fixture must be longer than 17800 bytes for this to be a cut. The expected text "byte
    // 17" matches the beginning of the reported offset, so the exact position inside the object is
    // left open.
    std::vector<std::uint8_t> cut(fixture.bytes.data.begin(), fixture.bytes.data.begin() + 17800);
    std::vector<std::uint8_t> library = {0xF1, 0x43, 0, 0};
    std::vector<std::uint8_t> other = {5, 0, 0, 0};
    struct Case {
        const char* name;
        fs::path file;
        const char* message;
    } cases[] = {
        {"cut inside an object", Write("cut.qlp", cut), "byte 17"},
        {"a library", Write("lib.qlb", library), "symbol library"},
        {"not ours", Write("other.qlp", other), "byte 0: not a drawing file"},
        {"missing", dir / "missing.qlp", "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared by all the cases, so a file wrongly left by one case would also fail those after
        // it.
        const fs::path out = dir / "out.qlp";
        const RunResult dump = RunQuillet("--dump " + c.file.string());
        EXPECT_NE(dump.exitCode, 0);
        EXPECT_NE(dump.output.find(c.message), std::string::npos) << dump.output;
        // Exactly one line break means one line of error and no partial dump before it, since this
        // output holds both streams.
        EXPECT_EQ(std::count(dump.output.begin(), dump.output.end(), '\n'), 1) << dump.output;
        const RunResult exported = RunQuillet("--export " + out.string() + " " + c.file.string());
        EXPECT_NE(exported.exitCode, 0);
        EXPECT_FALSE(fs::exists(out));
        const fs::path picture = dir / "thumbnail.png";
        // Run keeps standard error apart, so here the message is also shown to be on that stream.
        const Captured thumbnail = Run({"--thumbnail", "128", c.file.string(), picture.string()});
        EXPECT_EQ(thumbnail.exitCode, 1);
        EXPECT_NE(thumbnail.err.find(c.message), std::string::npos) << thumbnail.err;
        EXPECT_FALSE(fs::exists(picture));
    }
}

// A FIFO would keep a reader waiting for a writer; it is refused at once like a directory.
TEST_F(CommandLineTest, FilesThatAreNotRegularAreRefusedAtOnce) {
    const fs::path fifo = dir / "pipe.qlp";
    // Nothing ever opens the FIFO for writing. A binary that tried to read it would hang until the
    // 60-second alarm, and the exit code -1 would fail the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir / "folder.qlp";
    fs::create_directory(folder);
    for (const fs::path& p : {fifo, folder}) {
        SCOPED_TRACE(p.string());
        const Captured dump = Run({"--dump", p.string()});
        EXPECT_EQ(dump.exitCode, 1) << dump.err;
        EXPECT_NE(dump.err.find("not a regular file"), std::string::npos) << dump.err;
        // The refusal must leave standard output empty, so a program reading the dump gets nothing
        // it could take for a document.
        EXPECT_TRUE(dump.out.empty());
        const Captured exported = Run({"--export", (dir / "out.qlp").string(), p.string()});
        EXPECT_EQ(exported.exitCode, 1) << exported.err;
        EXPECT_FALSE(fs::exists(dir / "out.qlp"));
    }
}

// Bytes after the last record are ignored, as the stored next words say, and the user is told.
TEST_F(CommandLineTest, BytesAfterTheLastRecordAreIgnoredWithAWarning) {
    const auto fixture = quillet::testing::EverythingDrawing();
    const auto clean = Write("clean.qlp", fixture.bytes.data);
    auto padded = fixture.bytes.data;
    padded.insert(padded.end(), 100, 0xEE);
    const auto file = Write("padded.qlp", padded);
    // The offset in the warning is where the padding starts, which equals the size of the unpadded
    // file.
    const std::string note =
        "byte " + std::to_string(fixture.bytes.size()) + ": 100 bytes after the last record are ignored\n";

    const Captured dump = Run({"--dump", file.string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // Standard output must match the dump of the unpadded file byte for byte; the warning may
    // appear on standard error alone.
    EXPECT_EQ(dump.out, Run({"--dump", clean.string()}).out);
    EXPECT_EQ(dump.err, "quillet: warning: " + file.string() + ": " + note);

    const fs::path out = dir / "out.qlp";
    const Captured exported = Run({"--export", out.string(), file.string()});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.err, "quillet: warning: " + file.string() + ": " + note);
    // The padding is not carried over into the rewritten file.
    EXPECT_EQ(fs::file_size(out), fixture.bytes.size());
}

// A drawing at the start of a huge sparse file: only its records are read into memory.
TEST_F(CommandLineTest, AHugeFileIsReadOnlyAsFarAsItsRecordsGo) {
    const auto fixture = quillet::testing::EverythingDrawing();
    const auto file = Write("sparse.qlp", fixture.bytes.data);
    // 256 MiB. resize_file extends the file with zeros that take no disk space where the file
    // system supports sparse files.
    const std::uintmax_t size = std::uintmax_t{256} << 20;
    fs::resize_file(file, size);
    const Captured dump = Run({"--dump", file.string()}, "/dev/null");
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.err.find(std::to_string(size - fixture.bytes.size()) + " bytes after the last record"),
              std::string::npos)
        << dump.err;
    // The limit is 128 MiB, half the file's size, so reading the file whole would exceed it while
    // the program's ordinary memory use has plenty of room.
    EXPECT_LT(dump.maxResidentKiB, 128 * 1024) << "the whole file was held";
}

// Symbols at the deepest nesting a file may hold still give valid JSON, indented no deeper than
// the cap.
TEST_F(CommandLineTest, DeeplyNestedSymbolsDumpAsValidJsonWithCappedIndent) {
    const auto file = Write("deep.qlp", NestedSymbolsDrawing(static_cast<int>(model::kMaxSymbolDepth), 3));
    const Captured dump = Run({"--dump", file.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(dump.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // The outermost symbol is level 1, so the loop descends one step fewer than the depth: at a
    // depth of 4 it would take three steps to reach the innermost symbol.
    QJsonValue level = json.object().value("objects").toArray().at(0);
    for (int i = 1; i < static_cast<int>(model::kMaxSymbolDepth); ++i) {
        level = level.toObject().value("children").toArray().at(0);
    }
    const QJsonArray innermost = level.toObject().value("children").toArray();
    // Asserted, not merely expected, because the next check indexes the third child.
    ASSERT_EQ(innermost.size(), 3);
    EXPECT_EQ(innermost.at(2).toObject().value("type").toString(), "Line");
    // Each level is indented by two spaces. Testing for equality shows that the cap is really
    // reached, not just that it is not exceeded.
    EXPECT_EQ(LongestIndent(dump.out), 2 * app::JsonWriter::kMaxIndentLevels);
}

// The dump is written out as it is made: a text far larger than the drawing is never held whole.
// Of two drawings whose dumps differ fourfold, the larger one's peak memory grows with the drawing
// it holds, by far less than its output grows (a dump built in memory grows by all of that). The
// address sanitizer keeps freed memory resident in its quarantine, which would count the writer's
// freed buffers as held; the runs measured here keep none.
TEST_F(CommandLineTest, TheDumpIsStreamed) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // Copied before setenv, which may invalidate the text getenv points to. Afterwards the pointer
    // is used just to tell whether the variable was set.
    const std::string sanitizerOptions = sanitizer ? sanitizer : "";
    ::setenv("ASAN_OPTIONS", (sanitizerOptions + ":quarantine_size_mb=0").c_str(), 1);
    std::vector<Captured> dumps;
    for (const int lines : {25000, 100000}) {
        const auto file =
            Write("many.qlp", NestedSymbolsDrawing(static_cast<int>(model::kMaxSymbolDepth), lines));
        // Keeping 0 bytes makes RunCaptured count the output without storing it. The second
        // drawing can overwrite the first file because that run has already ended.
        dumps.push_back(Run({"--dump", file.string()}, {}, 0));
    }
    // The environment is restored before any ASSERT, since a failing one leaves the test at once
    // and later tests would inherit the changed options.
    if (sanitizer) {
        ::setenv("ASAN_OPTIONS", sanitizerOptions.c_str(), 1);
    } else {
        ::unsetenv("ASAN_OPTIONS");
    }
    for (const Captured& dump : dumps) {
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
    }
    const Captured& small = dumps[0];
    const Captured& large = dumps[1];
    // More than 160 MiB of output, and over three times that of the small drawing: without so wide
    // a gap the memory comparison below would prove little.
    ASSERT_GT(large.outBytes, std::size_t{160} << 20);
    ASSERT_GT(large.outBytes, 3 * small.outBytes);
    // Signed, so a larger run that happens to peak lower gives a negative growth and passes.
    const long grownKiB = large.maxResidentKiB - small.maxResidentKiB;
    // Memory may grow by less than half of what the output grows. If the outputs were 50 and 200
    // MiB, the peak could rise by up to 75 MiB, while a dump held whole would add about 150.
    EXPECT_LT(grownKiB * 1024, static_cast<long>(large.outBytes - small.outBytes) / 2)
        << "peak " << small.maxResidentKiB << " KiB for " << small.outBytes << " bytes, "
        << large.maxResidentKiB << " KiB for " << large.outBytes << " bytes";
}

TEST_F(CommandLineTest, AFailedWriteOfTheDumpIsReported) {
    const auto file = Write("all.qlp", quillet::testing::EverythingDrawing().bytes.data);
    // Writes to /dev/full fail with "no space left", which stands in for a full disk without
    // filling one.
    const Captured dump = Run({"--dump", file.string()}, "/dev/full");
    EXPECT_EQ(dump.exitCode, 1);
    // The whole of standard error is compared, so the failure must be reported once, with the
    // file's name and the system's reason.
    EXPECT_EQ(dump.err, "quillet: cannot write the dump of " + file.string() +
                            " to standard output: No space left on device\n");
}

TEST(CommandLineParse, Modes) {
    using app::Mode;
    // Pairs argument lists with the mode they must give. The sizes probe both ends of the accepted
    // range, 1 to 2048: 2048 passes, 0 and 2049 do not, and neither does a number with trailing
    // letters.
    struct Case {
        std::vector<std::string> args;
        Mode mode;
    } cases[] = {
        {{}, Mode::Window},
        {{"a.qlp"}, Mode::Window},
        {{"--dump", "a.qlp"}, Mode::Dump},
        {{"--dump"}, Mode::Invalid},
        {{"--export", "o.qlp", "i.qlp"}, Mode::Export},
        {{"--export", "o.qlp"}, Mode::Invalid},
        {{"--frobnicate"}, Mode::Invalid},
        {{"--help"}, Mode::Help},
        {{"--thumbnail", "128", "i.qlp", "o.png"}, Mode::Thumbnail},
        {{"--thumbnail", "2048", "i.qlp", "o.png"}, Mode::Thumbnail},
        {{"--thumbnail", "0", "i.qlp", "o.png"}, Mode::Invalid},
        {{"--thumbnail", "2049", "i.qlp", "o.png"}, Mode::Invalid},
        {{"--thumbnail", "12a", "i.qlp", "o.png"}, Mode::Invalid},
        {{"--thumbnail", "128", "i.qlp"}, Mode::Invalid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::ParseCommandLine(c.args).mode, c.mode) << (c.args.empty() ? "" : c.args[0]);
    }
    // The two modes take their files in opposite order: --export names the output first,
    // --thumbnail the input first.
    const auto e = app::ParseCommandLine({"--export", "o.png", "i.qlp"});
    EXPECT_EQ(e.output, "o.png");
    EXPECT_EQ(e.file, "i.qlp");
    const auto t = app::ParseCommandLine({"--thumbnail", "256", "i.qlp", "o.png"});
    EXPECT_EQ(t.size, 256);
    EXPECT_EQ(t.file, "i.qlp");
    EXPECT_EQ(t.output, "o.png");
}

TEST(CommandLineParse, TheWindowProgramTakesFilesInOrder) {
    using app::Mode;
    using Args = std::vector<std::string>;
    // Covers where options end. The first "--" is dropped and everything after it is a file name,
    // even "--dump" and a second "--"; without it, an option following a file makes the line
    // invalid.
    struct Case {
        const char* name;
        Args args;
        Mode mode;
        Args files;
    } cases[] = {
        {"none", {}, Mode::Window, {}},
        {"three", {"b.qlp", "a.qlp", "c.qlb"}, Mode::Window, {"b.qlp", "a.qlp", "c.qlb"}},
        {"a single dash is a name", {"-", "-x.qlp"}, Mode::Window, {"-", "-x.qlp"}},
        {"after --", {"--", "--dump", "a.qlp", "--"}, Mode::Window, {"--dump", "a.qlp", "--"}},
        {"an option after a file", {"a.qlp", "--dump", "b.qlp"}, Mode::Invalid, {}},
    };
    for (const Case& c : cases) {
        const CommandLine cl = app::ParseCommandLine(c.args);
        EXPECT_EQ(cl.mode, c.mode) << c.name;
        // The file list is compared for the window mode alone; the empty list in the invalid case
        // is a filler.
        if (c.mode == Mode::Window) {
            EXPECT_EQ(cl.files, c.files) << c.name;
        }
    }
}

TEST(DocumentJson, TextIsDecodedFromWindows1252) {
    model::NullRealiser realiser;
    model::SharedStyles shared(realiser);
    auto doc = model::NewDrawingDocument(shared);
    // In Windows-1252 byte 0x80 is the euro sign and 0xE9 is é, so the JSON must hold those
    // characters and not the raw bytes. The quotation mark at the end checks escaping as well.
    model::CreateObject(*doc, model::ObjectType::Text)->as<model::TextGeometry>().text = "\x80 5 \xE9\"";
    const std::string json = app::DocumentJson(*doc);
    EXPECT_NE(json.find("\"text\": \"\u20AC 5 \u00E9\\\"\""), std::string::npos) << json;
}

// A page with one black square of an inch at one inch from the corner, exported as a picture.
TEST_F(CommandLineTest, PictureExportPlacesObjectsByTheirCoordinates) {
    quillet::testing::RecordBytes record;
    record.word(102, 1).brush(1, 0, 0, 0, 0, 1, 0);
    quillet::testing::Bytes file = record.bytes();
    // At 1440 units to the inch, the square runs from 1 to 2 inches on both axes.
    file.append(quillet::testing::Header(3, 1, 0, 0, 0, 0, 0, 0)).rect(1440, 1440, 2880, 2880);
    const auto in = Write("square.qlp", file.data);
    // The expected sizes are the default page of 8.5 × 11 inches times the resolution: 816 × 1056
    // at 96 and 2550 × 3300 at 300.
    struct Case {
        const char* dpi;
        int inch;
        int width, height;
    } cases[] = {{"96", 96, 816, 1056}, {"300", 300, 2550, 3300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const fs::path out = dir / (std::string("page-") + c.dpi + ".png");
        const RunResult r = RunQuillet("--export " + out.string() + " " + in.string() + " --dpi " + c.dpi);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const QImage page(QString::fromStdString(out.string()));
        ASSERT_EQ(page.width(), c.width);
        ASSERT_EQ(page.height(), c.height);
        // The square's outline and fill cover inch..2 inch inclusive; outside it the page is white.
        for (const int v : {c.inch, c.inch + c.inch / 2, 2 * c.inch}) {
            EXPECT_EQ(page.pixel(v, c.inch + c.inch / 2) & 0xFFFFFF, 0u) << v;
        }
        // One pixel outside on either side, 95 and 193 at 96 dpi, must be white already, which
        // pins the edges exactly.
        EXPECT_EQ(page.pixel(c.inch - 1, c.inch + c.inch / 2) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(page.pixel(2 * c.inch + 1, c.inch + c.inch / 2) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(page.pixel(c.inch / 2, c.inch / 2) & 0xFFFFFF, 0xFFFFFFu);
    }
    // A resolution of 0 and an unknown picture extension are both refused.
    EXPECT_NE(RunQuillet("--export " + (dir / "x.png").string() + " " + in.string() + " --dpi 0").exitCode,
              0);
    EXPECT_NE(RunQuillet("--export " + (dir / "x.gif").string() + " " + in.string()).exitCode, 0);
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// The desktop's thumbnailer: the page fitted into SIZE × SIZE, the longer side SIZE pixels and
// the shorter in proportion (8.5 × 11 inches without a printer), with the objects where the page
// puts them; well under a second for an ordinary drawing.
TEST_F(CommandLineTest, ThumbnailsFitThePageIntoTheSizeAsked) {
    quillet::testing::RecordBytes record;
    record.word(102, 1).brush(1, 0, 0, 0, 0, 1, 0);
    quillet::testing::Bytes file = record.bytes();
    file.append(quillet::testing::Header(3, 1, 0, 0, 0, 0, 0, 0)).rect(1440, 1440, 2880, 2880);
    const auto in = Write("square.qlp", file.data);
    // The width is the size times 8.5 / 11, rounded: 98.9 gives 99 for 128, and 197.8 gives 198
    // for 256. At size 1 the width of 0.77 still rounds to one pixel.
    struct Case {
        const char* size;
        int width, height;
    } cases[] = {{"1", 1, 1}, {"128", 99, 128}, {"256", 198, 256}, {"1056", 816, 1056}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path out = dir / (std::string("thumbnail-") + c.size + ".png");
        const Captured r = Run({"--thumbnail", c.size, in.string(), out.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const QImage picture(QString::fromStdString(out.string()));
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
    }
    // At 1056 pixels the page is drawn at 96 pixels per inch: the square covers 96..192.
    const QImage large(QString::fromStdString((dir / "thumbnail-1056.png").string()));
    // Asks for dark rather than pure black, unlike the page export test, so a fill that is
    // slightly off black still passes.
    EXPECT_LT(qGray(large.pixel(144, 144)), 64);
    EXPECT_EQ(large.pixel(48, 48) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(large.pixel(240, 144) & 0xFFFFFF, 0xFFFFFFu);

    const auto everything = Write("all.qlp", quillet::testing::EverythingDrawing().bytes.data);
    // The measured time includes starting the process and writing the picture, as a desktop would
    // experience it.
    const auto start = std::chrono::steady_clock::now();
    const Captured r = Run({"--thumbnail", "256", everything.string(), (dir / "all.png").string()});
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(took, std::chrono::milliseconds(1000));
}

// A library's thumbnail is that of its first symbol's page, not of any other symbol.
TEST_F(CommandLineTest, ALibraryThumbnailShowsItsFirstSymbol) {
    // Builds a one-object drawing whose square has its top-left corner at (left, left) and sides
    // of one inch, so the two symbols differ in position alone.
    const auto squareAt = [](int left) {
        quillet::testing::RecordBytes record;
        record.word(102, 1).brush(1, 0, 0, 0, 0, 1, 0);
        quillet::testing::Bytes file = record.bytes();
        file.append(quillet::testing::Header(3, 1, 0, 0, 0, 0, 0, 0))
            .rect(left, left, left + 1440, left + 1440);
        return quillet::testing::DrawingFixture{file, {}, 1};
    };
    // The second symbol's square starts at 4320 units, 3 inches, well clear of the first one,
    // which ends at 2 inches.
    const auto library = quillet::testing::LibraryBytes(
        {}, {{1, 0, std::string("first"), {}, squareAt(1440)}, {2, 0, std::nullopt, {}, squareAt(4320)}}, 2);
    const auto in = Write("parts.qlb", library.bytes.data);
    const fs::path out = dir / "parts.png";
    const Captured r = Run({"--thumbnail", "1056", in.string(), out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QImage picture(QString::fromStdString(out.string()));
    ASSERT_EQ(picture.size(), QSize(816, 1056));
    // At 96 pixels per inch the first symbol's square covers 96..192, the second's 288..384.
    EXPECT_LT(qGray(picture.pixel(144, 144)), 64);
    // The centre of the second symbol's square: it would be dark if that symbol were drawn,
    // instead of the first or along with it.
    EXPECT_EQ(picture.pixel(336, 336) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
} // namespace quillet::app
