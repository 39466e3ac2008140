#include "model/FileBytes.h"
#include "model/SafeSave.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::model {
namespace {

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("quillet-files-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }
};

TEST_F(FileBytesTest, ReplacesTheFileAndKeepsItsPermissions) {
    const std::string path = (dir / "a.qlp").string();
    ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(path, {4, 5}));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadFileBytes(path, back));
    EXPECT_EQ(back, (std::vector<std::uint8_t>{4, 5}));
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), 1u); // no temporary file left beside it
}

TEST_F(FileBytesTest, FailuresNameTheFileAndLeaveWhatWasThere) {
    // The target is a directory: the rename fails, the directory stays, the temporary goes.
    const fs::path taken = dir / "taken.qlp";
    fs::create_directory(taken);
    auto status = WriteFileAtomically(taken.string(), {1});
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().message.find(taken.string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_EQ(Entries(), 1u);
    // A directory that is not there.
    const std::string missing = (dir / "gone" / "b.qlp").string();
    status = WriteFileAtomically(missing, {1});
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().message.find("No such file or directory"), std::string::npos);
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(ReadFileBytes(missing, bytes));
    EXPECT_FALSE(ReadFileBytes(dir.string(), bytes)); // not a regular file
}

// A write that stops part way (the disk is full) leaves the old file whole and no temporary file.
TEST_F(FileBytesTest, AWriteThatStopsPartWayKeepsTheOldFile) {
    const std::string path = (dir / "kept.qlp").string();
    ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}));
    FileStatus status;
    {
        quillet::testing::FileSizeLimit limit(1000);
        status = WriteFileAtomically(path, std::vector<std::uint8_t>(5000, 7));
    }
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().message.find(path), std::string::npos);
    EXPECT_NE(status.error().message.find("File too large"), std::string::npos);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadFileBytes(path, back));
    EXPECT_EQ(back, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Entries(), 1u);
}

// Opening a FIFO to read waits for a writer; the drawing readers refuse it at once instead.
TEST_F(FileBytesTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const fs::path fifo = dir / "pipe.qlp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            ::alarm(10); // a reader that waits is killed, and the test fails
            std::vector<std::uint8_t> bytes;
            const auto status = ReadFileBytes(fifo.string(), bytes);
            std::exit(!status && status.error().message.find("not a regular file") != std::string::npos ? 0
                                                                                                        : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quillet::model
