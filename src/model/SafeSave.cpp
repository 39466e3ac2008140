#include "model/SafeSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::model {

namespace {

// As many symbolic links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

std::string Reason(int error = errno) {
    return std::strerror(error);
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save to path replaces: path with every symbolic link followed. `exists` tells whether
// it is there already, `info` then describing it. Nothing (with errno set) when it cannot be
// found out.
struct Target {
    std::string path;
    bool exists = false;
    struct stat info {};
};

std::optional<Target> ResolveTarget(const std::string& path) {
    Target target{path};
    for (int links = 0;; ++links) {
        if (::lstat(target.path.c_str(), &target.info) != 0) {
            if (errno != ENOENT) {
                return std::nullopt;
            }
            target.exists = false;
            return target;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return target;
        }
        if (links == kMaxLinks) {
            errno = ELOOP;
            return std::nullopt;
        }
        std::string link(static_cast<std::size_t>(target.info.st_size > 0 ? target.info.st_size : 255) + 1,
                         '\0');
        const ssize_t n = ::readlink(target.path.c_str(), link.data(), link.size());
        if (n < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(n) == link.size()) {
            errno = ENAMETOOLONG; // the link changed while it was read
            return std::nullopt;
        }
        link.resize(static_cast<std::size_t>(n));
        target.path = link.starts_with('/') ? link : DirectoryOf(target.path) + "/" + link;
    }
}

// Whether the file may be replaced by this process. The permission bits decide even for root,
// who could write anything: a file that nobody may write has been made so on purpose.
std::optional<std::string> RefusalOf(const Target& target) {
    if (!target.exists) {
        return std::nullopt;
    }
    if (!S_ISREG(target.info.st_mode)) {
        return "not a regular file";
    }
    if ((target.info.st_mode & 0222) == 0 ||
        (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)) {
        return Reason(EACCES);
    }
    return std::nullopt;
}

std::uint64_t NameHash(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// "<prefix><pid>-" before the six characters that make each temporary file's name unique.
std::string OwnPrefix(const std::string& fileName) {
    return TemporaryNamePrefix(fileName) + std::to_string(::getpid()) + "-";
}

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}()};
    std::string suffix(6, 'a');
    for (char& c : suffix) {
        c = kLetters[random() % (sizeof kLetters - 1)];
    }
    return suffix;
}

// The process id in the name of one of our temporary files, when the name has the form
// "<prefix><pid>-xxxxxx"; 0 otherwise.
pid_t OwnerOf(const std::string& name, const std::string& prefix) {
    if (name.size() < prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    const std::string rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10 || rest.size() != dash + 7 ||
        rest.find_first_not_of("0123456789") != dash) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Temporary files that saves of this file left when their process ended before the rename.
void RemoveStaleTemporaries(int directory, const std::string& fileName) {
    const int listed = ::dup(directory);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0) {
            ::close(listed);
        }
        return;
    }
    const std::string prefix = TemporaryNamePrefix(fileName);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        const pid_t owner = OwnerOf(name, prefix);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlinkat(directory, name.c_str(), 0);
        }
    }
    ::closedir(entries);
}

// The content, owner and permission bits of the new file, flushed to the disk. A new file gets the
// usual 0666 less the umask.
bool Fill(int fd, const Target& target, const std::vector<std::uint8_t>& bytes) {
    if (!WriteAllBytes(fd, bytes)) {
        return false;
    }
    mode_t mode = 0;
    if (target.exists) {
        // Giving the file to its owner works for root, and for the group where the user is in it;
        // otherwise the new file is the saving user's, as any new file would be.
        if (::fchown(fd, target.info.st_uid, target.info.st_gid) != 0) {
            static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), target.info.st_gid));
        }
        mode = target.info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
}

// What one way of writing the temporary file came to.
enum class Outcome { Done, Failed, Unsupported };

struct Attempt {
    Outcome outcome;
    int error = 0;
};

Attempt Failed() {
    return {Outcome::Failed, errno};
}

// Renames the temporary file into place and makes the rename itself lasting.
Attempt MoveIntoPlace(int directory, const std::string& temporary, const std::string& fileName) {
    if (::renameat(directory, temporary.c_str(), directory, fileName.c_str()) != 0) {
        const Attempt failed = Failed();
        ::unlinkat(directory, temporary.c_str(), 0);
        return failed;
    }
    ::fsync(directory);
    return {Outcome::Done};
}

// A nameless file in the directory, named only once it is whole, just before the rename.
Attempt SaveUnnamed(int directory, const Target& target, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        const bool unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
        return unsupported ? Attempt{Outcome::Unsupported} : Failed();
    }
    if (!Fill(fd, target, bytes)) {
        const Attempt failed = Failed();
        ::close(fd);
        return failed;
    }
    const std::string fileName = NameOf(target.path);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::string temporary;
    int linked = -1;
    for (int tries = 0; tries < 100 && linked != 0; ++tries) {
        temporary = OwnPrefix(fileName) + RandomSuffix();
        linked = ::linkat(AT_FDCWD, self.c_str(), directory, temporary.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {
            // No /proc: naming the open file directly needs a privilege that root has.
            linked = ::linkat(fd, "", directory, temporary.c_str(), AT_EMPTY_PATH);
        }
        if (linked != 0 && errno != EEXIST) {
            break;
        }
    }
    const int linkError = errno;
    ::close(fd);
    if (linked != 0) {
        return linkError == EEXIST ? Attempt{Outcome::Failed, linkError} : Attempt{Outcome::Unsupported};
    }
    return MoveIntoPlace(directory, temporary, fileName);
}

// A temporary file named from the start; a save that ends early leaves it for the next one to
// remove.
Attempt SaveNamed(int directory, const Target& target, const std::vector<std::uint8_t>& bytes) {
    const std::string fileName = NameOf(target.path);
    const std::string directoryPath = DirectoryOf(target.path);
    std::string pattern = directoryPath + "/" + OwnPrefix(fileName) + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return Failed();
    }
    const std::string temporary = NameOf(pattern);
    if (!Fill(fd, target, bytes)) {
        const Attempt failed = Failed();
        ::close(fd);
        ::unlinkat(directory, temporary.c_str(), 0);
        return failed;
    }
    if (::close(fd) != 0) {
        const Attempt failed = Failed();
        ::unlinkat(directory, temporary.c_str(), 0);
        return failed;
    }
    return MoveIntoPlace(directory, temporary, fileName);
}

} // namespace

std::string TemporaryNamePrefix(const std::string& fileName) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(fileName)));
    return std::string(".quillet-save-") + hash + "-";
}

FileStatus WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                               TemporaryFile temporary) {
    auto failWith = [&](const std::string& why) { return FileError{"Cannot write " + path + ": " + why}; };
    const std::optional<Target> target = ResolveTarget(path);
    if (!target) {
        return failWith(Reason());
    }
    if (const auto refusal = RefusalOf(*target)) {
        return failWith(*refusal);
    }
    const int directory = ::open(DirectoryOf(target->path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        return failWith(Reason());
    }
    RemoveStaleTemporaries(directory, NameOf(target->path));
    Attempt attempt{Outcome::Unsupported};
    if (temporary == TemporaryFile::Unnamed) {
        attempt = SaveUnnamed(directory, *target, bytes);
    }
    if (attempt.outcome == Outcome::Unsupported) {
        attempt = SaveNamed(directory, *target, bytes);
    }
    ::close(directory);
    if (attempt.outcome != Outcome::Done) {
        return failWith(Reason(attempt.error));
    }
    return {};
}

} // namespace quillet::model
