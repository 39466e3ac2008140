// Saving: through symbolic links, refusing what must not be replaced, keeping the owner and the
// permission bits, and leaving the old file or the new one when the saving process is killed.
#include "model/SafeSave.h"
#include "model/FileBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillet::model {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

class SafeSaveTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("quillet-save-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
    static std::set<std::string> Names(const fs::path& in) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(in)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    static void Put(const fs::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes Get(const fs::path& path) {
        Bytes bytes;
        static_cast<void>(ReadFileBytes(path.string(), bytes));
        return bytes;
    }
};

TEST_F(SafeSaveTest, SavesThroughSymbolicLinksIntoTheTargetsDirectory) {
    fs::create_directories(dir / "links");
    fs::create_directories(dir / "files");
    Put(dir / "files" / "real.qlp", {1, 2, 3});
    fs::create_symlink("../files/real.qlp", dir / "links" / "near.qlp");       // relative
    fs::create_symlink(dir / "links" / "near.qlp", dir / "links" / "far.qlp"); // absolute, to a link
    fs::create_symlink("../files/new.qlp", dir / "links" / "dangling.qlp");    // to no file yet

    ASSERT_TRUE(WriteFileAtomically((dir / "links" / "far.qlp").string(), {4, 5}));
    ASSERT_TRUE(WriteFileAtomically((dir / "links" / "dangling.qlp").string(), {6}));

    EXPECT_EQ(Get(dir / "files" / "real.qlp"), (Bytes{4, 5}));
    EXPECT_EQ(Get(dir / "files" / "new.qlp"), (Bytes{6}));
    for (const char* link : {"near.qlp", "far.qlp", "dangling.qlp"}) {
        EXPECT_TRUE(fs::is_symlink(dir / "links" / link)) << link;
    }
    // Nothing was made beside the links; the files' directory holds the files alone.
    EXPECT_EQ(Names(dir / "links"), (std::set<std::string>{"near.qlp", "far.qlp", "dangling.qlp"}));
    EXPECT_EQ(Names(dir / "files"), (std::set<std::string>{"real.qlp", "new.qlp"}));
}

// What a save must not replace: a file without write permission (refused by its permission bits,
// also for root, whom the system would let write it), a named pipe, a device reached through a
// link, a directory.
TEST_F(SafeSaveTest, RefusesWhatItMustNotReplaceAndLeavesItAsItWas) {
    const fs::path readOnly = dir / "read-only.qlp";
    Put(readOnly, {1, 2, 3});
    ::chmod(readOnly.c_str(), 0444);
    const fs::path pipe = dir / "pipe.qlp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path device = dir / "device.qlp";
    fs::create_symlink("/dev/null", device);
    const fs::path directory = dir / "directory.qlp";
    fs::create_directory(directory);

    struct Case {
        fs::path path;
        const char* reason;
    };
    for (const Case& c : {Case{readOnly, "Permission denied"}, Case{pipe, "not a regular file"},
                          Case{device, "not a regular file"}, Case{directory, "not a regular file"}}) {
        const auto status = WriteFileAtomically(c.path.string(), {9, 9});
        ASSERT_FALSE(status) << c.path;
        EXPECT_EQ(status.error().message, "Cannot write " + c.path.string() + ": " + c.reason);
    }
    struct stat info {};
    ASSERT_EQ(::stat(readOnly.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(Get(readOnly), (Bytes{1, 2, 3}));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_EQ(Names(dir),
              (std::set<std::string>{"read-only.qlp", "pipe.qlp", "device.qlp", "directory.qlp"}));
}

TEST_F(SafeSaveTest, KeepsTheOwnerAndThePermissionBits) {
    const fs::path path = dir / "shared.qlp";
    Put(path, {1});
    ASSERT_EQ(::chmod(path.c_str(), 02751), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0); // as another user's file
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(WriteFileAtomically(path.string(), {2}));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino); // replaced, not written over
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_uid, 4321u);
    }
}

// The name saved to gets the new drawing; another hard link keeps the previous one whole.
TEST_F(SafeSaveTest, AHardLinkedFileIsReplacedUnderTheNameSavedTo) {
    const fs::path path = dir / "a.qlp";
    Put(path, {1, 2});
    fs::create_hard_link(path, dir / "b.qlp");
    ASSERT_TRUE(WriteFileAtomically(path.string(), {3}));
    EXPECT_EQ(Get(path), (Bytes{3}));
    EXPECT_EQ(Get(dir / "b.qlp"), (Bytes{1, 2}));
}

// A save killed at any moment leaves the old file or the new one. A nameless temporary file leaves
// nothing, or (killed between naming it and the rename) a whole copy of the new content; a named
// one may be left part written. The next save of the same file removes them all, but not the
// temporary files of another file or of a process that is still running.
class KilledSaveTest : public SafeSaveTest, public ::testing::WithParamInterface<TemporaryFile> {};

TEST_P(KilledSaveTest, LeavesTheOldFileOrTheNewOneAndTheNextSaveClearsUp) {
    const TemporaryFile temporary = GetParam();
    const fs::path path = dir / "large.qlp";
    const Bytes before(3 << 20, 'A');
    const Bytes after((3 << 20) + 1000, 'B');
    const std::string prefix = TemporaryNamePrefix("large.qlp");

    auto startSave = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(WriteFileAtomically(path.string(), after, temporary) ? 0 : 1);
        }
        return child;
    };
    // How long a save takes in a child, from the fork to its end.
    Put(path, before);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = startSave();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(Get(path) == after);

    constexpr int kKills = 40;
    int killedPartWay = 0;
    pid_t deadChild = 0;
    for (int i = 0; i < kKills; ++i) {
        Put(path, before);
        child = startSave();
        std::this_thread::sleep_for(whole * i / kKills);
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        deadChild = child;
        const Bytes now = Get(path);
        ASSERT_TRUE(now == before || now == after) << "kill " << i << ": " << now.size() << " bytes";
        killedPartWay += now == before ? 1 : 0;
        for (const std::string& name : Names(dir)) {
            if (name == "large.qlp") {
                continue;
            }
            ASSERT_EQ(name.rfind(prefix, 0), 0u) << "kill " << i << " left " << name;
            if (temporary == TemporaryFile::Unnamed) {
                EXPECT_TRUE(Get(dir / name) == after) << "kill " << i << " left a part-written " << name;
            }
        }
    }
    EXPECT_GT(killedPartWay, 0); // some kills did come before the end of the save

    // Temporary files of a running process (this one) and of another file stay.
    const std::string running = prefix + std::to_string(::getpid()) + "-abcdef";
    const std::string otherFile = TemporaryNamePrefix("other.qlp") + std::to_string(deadChild) + "-abcdef";
    Put(dir / running, {1});
    Put(dir / otherFile, {1});
    ASSERT_TRUE(WriteFileAtomically(path.string(), before, temporary));
    EXPECT_EQ(Names(dir), (std::set<std::string>{"large.qlp", running, otherFile}));
    EXPECT_TRUE(Get(path) == before);
}

INSTANTIATE_TEST_SUITE_P(BothKindsOfTemporaryFile, KilledSaveTest,
                         ::testing::Values(TemporaryFile::Unnamed, TemporaryFile::Named),
                         [](const auto& row) {
                             return row.param == TemporaryFile::Unnamed ? std::string("Unnamed")
                                                                        : std::string("Named");
                         });

} // namespace
} // namespace quillet::model
