#pragma once
// The files that keep unsaved work through a crash, a kill or a power cut.
//
// Under the recovery directory every run of the program has a folder of its own ("run-" and six
// random characters) with a file "lock" that the run holds locked for as long as it lives. In it,
// each window with unsaved changes has its copy: "copy-N.qlp", the drawing in the drawing file
// format (a library window's "copy-N.qlb", in the library file format), and "copy-N.name", the name of the
// document it was made from; both are written as every save is, so a copy is always whole. A run that ends
// normally removes its folder. A folder whose lock nobody holds was left by a run that did not end normally;
// whoever finds it may offer its copies, mark it declined, or remove it. Folders of runs that still live are
// never touched.

#include "model/FileBytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillet::model {

// $XDG_STATE_HOME/quillet/recovery, or ~/.local/state/quillet/recovery when XDG_STATE_HOME is not
// set to an absolute path; empty when HOME is not known either.
std::string RecoveryDirectory();

// What a window's copy holds, and so the file format it is written in.
enum class CopyKind { Drawing, Library };

// A copy that a run left.
struct LeftCopy {
    std::string path;       // the drawing or library
    std::string name;       // the document it was made from ("" when its name was lost)
    std::int64_t writtenAt; // when it was last written, in seconds since 1970
    CopyKind kind = CopyKind::Drawing;
};

// The folder of a run that did not end normally.
struct LeftRun {
    std::string folder;
    bool declined = false;        // its copies were offered once and declined
    std::vector<LeftCopy> copies; // by window, in the order the windows were made
};

// The folders under directory left by runs that did not end normally; empty when there is none
// or the directory cannot be read.
std::vector<LeftRun> FindLeftRuns(const std::string& directory);
// Marks the run's copies as offered and declined once.
FileStatus MarkDeclined(const LeftRun& run);
// Removes the run's folder with everything in it.
FileStatus RemoveLeftRun(const LeftRun& run);

// This run's folder, locked while the object lives.
class RecoveryRun {
public:
    // Makes the recovery directory when it is missing and a new folder in it, and locks the
    // folder. Null, with why set, when that cannot be done.
    static std::unique_ptr<RecoveryRun> start(const std::string& directory, std::string& why);
    // Unlocks the folder and leaves it, with its copies, as a run that ends now without end() does.
    ~RecoveryRun();
    RecoveryRun(const RecoveryRun&) = delete;
    RecoveryRun& operator=(const RecoveryRun&) = delete;

    const std::string& folder() const { return m_folder; }
    std::string copyPath(int window, CopyKind kind = CopyKind::Drawing) const;
    // Writes the copy of the window: its document's name, then the document's bytes, each so that
    // an end at any moment leaves the previous copy or the new one. Only plain system calls, so
    // it may run in a process forked from this one.
    FileStatus writeCopy(int window, const std::string& name, const std::vector<std::uint8_t>& document,
                         CopyKind kind = CopyKind::Drawing) const;
    // Removes the copy of the window, if there is one.
    void removeCopy(int window) const;
    // The run ends normally: its folder goes, with every copy in it.
    void end();

private:
    RecoveryRun(std::string folder, int lockFd) : m_folder(std::move(folder)), m_lockFd(lockFd) {}
    std::string namePath(int window) const;

    std::string m_folder;
    int m_lockFd;
};

} // namespace quillet::model
