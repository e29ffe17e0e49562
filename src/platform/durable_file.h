#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Saving files so that what the operator is told is saved survives a power
// cut, and so that no other account can take a file the program writes.
//
// A power cut keeps only what was forced to disk: a file's bytes once the
// file was forced after them, and a change of a folder's names (a file made,
// renamed, removed; a folder made) once that folder was forced after it.
// Every routine here forces both before it returns success.
//
// Errors are the system's error numbers as errno gives them (0: none); a port
// to another system maps its own onto them. fileErrorText() in file_errors.h
// tells each one in Persian.
namespace pentarix::platform {

// Runs over and over, on the calling thread, while the disk confirms what
// was forced (which can take a good part of a second): the forcing itself
// runs on a helper thread meanwhile. Empty: the caller simply waits.
using WhileWaiting = std::function<void()>;

// Forces the bytes written to the file open on fd onto the disk.
int forceToDisk(int fd, const WhileWaiting& whileWaiting = {});

// Forces the list of names of a folder onto the disk. A file system that
// cannot force a folder (some memory sticks) keeps its names as it can; that
// is no failure.
int forceFolder(const QString& folder, const WhileWaiting& whileWaiting = {});

// Removes the name (a link itself, never what it points at) and forces its
// folder. 0 also when nothing was there.
int removeDurably(const QString& path);

// Makes a folder readable by its owner only and forces the folder above it.
// 0 also when a folder is already there (it is left as it is).
int makeFolderDurably(const QString& path);

// Puts the finished file open on fd, now under the name partial, in place of
// target in one step, after forcing its bytes; then forces the folder. When
// the name partial no longer reaches the file on fd (another account swapped
// it), nothing is renamed and the answer is EEXIST. With noReplace, a target
// that is there stays and the answer is EEXIST.
int replaceDurably(int fd, const QString& partial, const QString& target,
                   const WhileWaiting& whileWaiting = {}, bool noReplace = false);

// Removes the partial file of a save that was stopped midway (a killed
// process leaves it behind). A save holds its partial file locked while it
// writes, and the system drops the lock however the save ends: a partial
// file nobody holds is a leftover. A link under the name is removed, never
// followed. 0 when nothing is left under the name, EBUSY when a running save
// holds it, EEXIST when something else (a folder) stands there.
int removeLeftoverPartial(const QString& path);

// A name under which a library that opens its output by name reaches the
// file open on fd, and no other file: no other account can redirect it, as
// it could the file's own name in a folder others may write to. It is spelt
// so that a C library's fopen() takes it (on Windows, a name of Persian
// letters or a long one is given as its short name where the disk has one).
// Empty when the system has no such name.
QString privateNameOf(int fd);

// Which file a name reaches, whatever the spelling of the name and through
// whatever links: two names with the same identity are the same file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// Nothing when no file is reached.
std::optional<FileIdentity> identityOf(const QString& path);

// A file written under a hidden partial name beside its target,
// ".NAME.pentarix-partial", and put in the target's place only when complete
// and forced to disk: work that is cancelled or fails leaves neither the
// target changed nor the partial file behind. What it holds are records: the
// partial file, and so the target it becomes, is readable and writable by
// its owner only. The file is written through the descriptor this holds,
// never reopened by its name.
class PartialFile {
public:
    explicit PartialFile(QString target);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // The partial name of a target; the one place the naming lives, so that
    // clearing leftovers finds every partial file the program writes.
    static QString partialPathOf(const QString& target);
    // Whether a file name is a partial file's name.
    static bool isPartialName(const QString& name);
    const QString& path() const noexcept { return partial_; }

    // Clears a partial file that an interrupted run left under the name and
    // makes the partial file anew, empty and owner-only, open and locked;
    // false when one stays in the way or none can be made (error() says why).
    bool prepare();
    // The partial file, open for writing; -1 before prepare().
    int descriptor() const noexcept { return fd_; }
    // Puts the finished partial file in the target's place, owner-only
    // whatever the writer did to it, forced to disk; false when it could not
    // (error() says why).
    bool commit(const WhileWaiting& whileWaiting = {});
    // What went wrong last.
    int error() const noexcept { return error_; }

private:
    QString target_;
    QString partial_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

} // namespace pentarix::platform
