// Recovery copies on disk: a run's folder, locked while the run lives, found by a later run only
// once the first has ended without removing it.
#include "model/RecoveryFiles.h"
#include "model/FileBytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet::model {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class RecoveryFilesTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("quillet-recovery-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    static Bytes Get(const std::string& path) {
        Bytes bytes;
        static_cast<void>(ReadFileBytes(path, bytes));
        return bytes;
    }
};

// A run in another process writes two copies and is killed: while it lives its folder is not
// offered; once dead, its copies are found in the order of their windows, with their names and
// their whole bytes.
TEST_F(RecoveryFilesTest, ARunKilledLeavesItsCopiesForTheNext) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string why;
        auto run = RecoveryRun::start(dir.string(), why);
        const bool written = run && run->writeCopy(12, "/home/u/house.qlp", {1, 2, 3}) &&
                             run->writeCopy(3, "Drawing2", Bytes(20000, 7));
        const char answer = written ? 'y' : 'n';
        static_cast<void>(::write(ready[1], &answer, 1));
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    EXPECT_TRUE(FindLeftRuns(dir.string()).empty()) << "the run still lives";

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const auto runs = FindLeftRuns(dir.string());
    ASSERT_EQ(runs.size(), 1u);
    const LeftRun& run = runs[0];
    EXPECT_FALSE(run.declined);
    ASSERT_EQ(run.copies.size(), 2u);
    EXPECT_EQ(run.copies[0].name, "Drawing2");
    EXPECT_EQ(Get(run.copies[0].path), Bytes(20000, 7));
    EXPECT_EQ(run.copies[1].name, "/home/u/house.qlp");
    EXPECT_EQ(Get(run.copies[1].path), (Bytes{1, 2, 3}));
    EXPECT_GT(run.copies[0].writtenAt, 0);

    ASSERT_TRUE(MarkDeclined(run));
    EXPECT_TRUE(FindLeftRuns(dir.string()).at(0).declined);
    ASSERT_TRUE(RemoveLeftRun(run));
    EXPECT_TRUE(FindLeftRuns(dir.string()).empty());
    EXPECT_FALSE(fs::exists(run.folder));
    ::close(ready[0]);
    ::close(ready[1]);
}

// A run that ends normally leaves nothing; a removed copy is gone; other files in the directory
// are no runs.
TEST_F(RecoveryFilesTest, ARunThatEndsNormallyLeavesNothing) {
    std::string why;
    auto run = RecoveryRun::start(dir.string(), why);
    ASSERT_TRUE(run) << why;
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_TRUE(run->writeCopy(1, "Drawing1", {0, 0}));
    ASSERT_TRUE(run->writeCopy(2, "Drawing2", {0, 0}));
    run->removeCopy(1);
    EXPECT_FALSE(fs::exists(run->copyPath(1)));
    EXPECT_TRUE(fs::exists(run->copyPath(2)));
    const std::string folder = run->folder();
    fs::create_directories(dir / "not-a-run");
    run->end();
    EXPECT_FALSE(fs::exists(folder));
    run.reset();
    EXPECT_TRUE(FindLeftRuns(dir.string()).empty());
    EXPECT_TRUE(fs::exists(dir / "not-a-run"));
}

TEST(RecoveryDirectory, FollowsTheStateHome) {
    const auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto state = keep("XDG_STATE_HOME");
    const auto home = keep("HOME");
    struct Case {
        const char* state;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/s", "/h", "/s/quillet/recovery"},
        {"relative", "/h", "/h/.local/state/quillet/recovery"},
        {nullptr, "/h", "/h/.local/state/quillet/recovery"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        c.state ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(RecoveryDirectory(), c.expected)
            << (c.state ? c.state : "-") << " " << (c.home ? c.home : "-");
    }
    state ? ::setenv("XDG_STATE_HOME", state->c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace quillet::model
