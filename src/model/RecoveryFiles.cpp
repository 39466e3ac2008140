/*
 * Stores copies of open documents in one folder per program run and finds the folders of runs that
 * ended without removing theirs. RecoveryRun::start makes the folder and takes an exclusive flock
 * on its lock file, which lasts while the descriptor stays open; the system drops it even when the
 * program crashes. FindLeftRuns probes that lock and reads the folders nobody holds, pairing each
 * copy-N document with its copy-N.name file. RecoveryRun::end deletes the folder, whereas merely
 * destroying the RecoveryRun leaves it to be found.
 */
#include "model/RecoveryFiles.h"

#include "model/SafeSave.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::model {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunPrefix = "run-";
constexpr const char* kLockName = "lock";
constexpr const char* kDeclinedName = "declined";
constexpr const char* kCopyPrefix = "copy-";
constexpr std::uintmax_t kMaxNameBytes = 65536; // a document's name is a path at most

std::string Reason(int error = errno) {
    return std::strerror(error);
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// Whether a live run holds the folder's lock. A folder without a lock file (its run ended before
// it had made one) is held by nobody.
bool Held(const std::string& folder) {
    const int fd = ::open((folder + "/" + kLockName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    // A shared request does not clash with other programs probing at the same time, only with the
    // exclusive lock of a live run. errno is read before close can change it.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

const char* Suffix(CopyKind kind) {
    return kind == CopyKind::Library ? ".qlb" : ".qlp";
}

// The window number of a copy's file name "copy-N.qlp" or "copy-N.qlb", with its kind; -1 for any
// other name.
int CopyNumber(const std::string& fileName, CopyKind& kind) {
    const std::string prefix = kCopyPrefix;
    kind = fileName.ends_with(Suffix(CopyKind::Library)) ? CopyKind::Library : CopyKind::Drawing;
    const std::string suffix = Suffix(kind);
    // Lets through one to nine digits, so that std::stoi cannot overflow: 999999999 still fits an
    // int. For copy-12.qlb the size is 11 and the digits are the 2 characters from index 5.
    if (!fileName.starts_with(prefix) || !fileName.ends_with(suffix) ||
        fileName.size() <= prefix.size() + suffix.size() ||
        fileName.size() > prefix.size() + suffix.size() + 9) {
        return -1;
    }
    const std::string digits =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoi(digits);
}

// Gives an empty name when the file is missing, too large or unreadable, so the copy is still
// listed, only without its name.
std::string ReadName(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kMaxNameBytes || error) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        return {};
    }
    return std::string(bytes.begin(), bytes.end());
}

LeftRun ReadLeftRun(const fs::path& folder) {
    LeftRun run;
    run.folder = folder.string();
    std::error_code error;
    run.declined = fs::exists(folder / kDeclinedName, error);
    std::vector<std::pair<int, LeftCopy>> numbered;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        CopyKind kind = CopyKind::Drawing;
        const int number = CopyNumber(entry.path().filename().string(), kind);
        struct stat info {};
        if (number < 0 || ::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        const std::string name =
            ReadName((folder / (kCopyPrefix + std::to_string(number) + ".name")).string());
        numbered.push_back(
            {number, LeftCopy{entry.path().string(), name, static_cast<std::int64_t>(info.st_mtime), kind}});
    }
    // Directory order is unspecified, and by number copy-10 comes after copy-9, which sorting the
    // file names would reverse.
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [number, copy] : numbered) {
        run.copies.push_back(std::move(copy));
    }
    return run;
}

} // namespace

std::string RecoveryDirectory() {
    // An unset, empty or relative value falls through to the next choice; with neither usable the
    // result is empty, which RecoveryRun::start refuses.
    if (const char* state = std::getenv("XDG_STATE_HOME"); IsAbsolute(state)) {
        return std::string(state) + "/quillet/recovery";
    }
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) {
        return std::string(home) + "/.local/state/quillet/recovery";
    }
    return {};
}

std::vector<LeftRun> FindLeftRuns(const std::string& directory) {
    std::vector<LeftRun> runs;
    std::error_code error;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        struct stat info {};
        if (entry.path().filename().string().starts_with(kRunPrefix) &&
            ::lstat(entry.path().c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        // This program's own run is skipped as well, since flock conflicts between separate opens
        // even within one process.
        if (!Held(folder.string())) {
            runs.push_back(ReadLeftRun(folder));
        }
    }
    return runs;
}

// The marker's existence is all that counts, so the file stays empty and marking twice succeeds;
// the copies are kept.
FileStatus MarkDeclined(const LeftRun& run) {
    const std::string path = run.folder + "/" + kDeclinedName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return FileError{"Cannot mark " + run.folder + " as declined: " + Reason()};
    }
    ::close(fd);
    return {};
}

FileStatus RemoveLeftRun(const LeftRun& run) {
    std::error_code error;
    fs::remove_all(run.folder, error);
    if (error) {
        return FileError{"Cannot remove " + run.folder + ": " + error.message()};
    }
    return {};
}

std::unique_ptr<RecoveryRun> RecoveryRun::start(const std::string& directory, std::string& why) {
    if (directory.empty()) {
        why = "no directory for recovery copies is known (neither XDG_STATE_HOME nor HOME is set)";
        return nullptr;
    }
    std::error_code error;
    // The copies are the user's drawings: only the user may look into the folders.
    if (fs::create_directories(directory, error)) {
        fs::permissions(directory, fs::perms::owner_all, error);
    }
    if (error) {
        why = "cannot make " + directory + ": " + error.message();
        return nullptr;
    }
    std::string folder = directory + "/" + kRunPrefix + "XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        why = "cannot make a folder in " + directory + ": " + Reason();
        return nullptr;
    }
    const int fd = ::open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        why = "cannot lock " + folder + ": " + Reason();
        if (fd >= 0) {
            ::close(fd);
        }
        fs::remove_all(folder, error);
        return nullptr;
    }
    return std::unique_ptr<RecoveryRun>(new RecoveryRun(std::move(folder), fd));
}

// Closing the descriptor drops the lock but keeps the folder, so the copies become visible to
// FindLeftRuns.
RecoveryRun::~RecoveryRun() {
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
    }
}

std::string RecoveryRun::copyPath(int window, CopyKind kind) const {
    return m_folder + "/" + kCopyPrefix + std::to_string(window) + Suffix(kind);
}

std::string RecoveryRun::namePath(int window) const {
    return m_folder + "/" + kCopyPrefix + std::to_string(window) + ".name";
}

// The name goes first: a name without a copy is ignored by ReadLeftRun, while a copy without its
// name would be listed nameless.
FileStatus RecoveryRun::writeCopy(int window, const std::string& name,
                                  const std::vector<std::uint8_t>& document, CopyKind kind) const {
    if (auto status =
            WriteFileAtomically(namePath(window), std::vector<std::uint8_t>(name.begin(), name.end()));
        !status) {
        return status;
    }
    return WriteFileAtomically(copyPath(window, kind), document);
}

// Both kinds are tried because the window number alone does not tell which was written; a missing
// file is no error here.
void RecoveryRun::removeCopy(int window) const {
    ::unlink(copyPath(window, CopyKind::Drawing).c_str());
    ::unlink(copyPath(window, CopyKind::Library).c_str());
    ::unlink(namePath(window).c_str());
}

void RecoveryRun::end() {
    std::error_code error;
    fs::remove_all(m_folder, error);
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        // Keeps the destructor from closing the descriptor again, when its number may already
        // belong to another file.
        m_lockFd = -1;
    }
}

} // namespace quillet::model
