// The calls are caught by defining the C library's own functions in the test
// program: the dynamic linker finds a program's definitions before the
// library's, for the program and for every library it loads (Qt, SQLite),
// as LD_PRELOAD would. Each one records and hands over to the C library's.
// The C library's own functions are declared without the large-file renames
// and fortified wrappers, so that each name defined here is that name.
#undef _FILE_OFFSET_BITS
#undef _FORTIFY_SOURCE
#include "support/power_cut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Identifies a file by device and inode rather than by name, so its bytes and their forcing follow
// it across renames and links; the ordering lets it key a std::set.
struct Inode {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator<(const Inode& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
    bool operator==(const Inode& o) const { return dev == o.dev && ino == o.ino; }
};

// The order must match kNames in calls(), which indexes names by this enum's value.
enum class Kind { Made, Removed, RenamedFrom, Written, Forced, FolderForced };

struct Call {
    Kind kind;
    std::string path; // the name it concerns; for a forced folder, the folder
    Inode inode;      // the file it concerns
};

// Read by every intercepted call on any thread, hence atomic; recorded is guarded by callsMutex.
std::atomic<bool> recording{false};
std::mutex callsMutex;
std::vector<Call> recorded;
std::string recordedRoot;
// Per thread, so that an intercepted call made on that thread while its recording is under way
// passes straight through.
thread_local bool inside = false;

// RTLD_NEXT skips this program's definition and finds the next one in load order, the C library's;
// each caller keeps the result in a function-local static so the lookup is done once.
template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

std::string cleaned(const std::string& path) {
    return QDir::cleanPath(QString::fromStdString(path)).toStdString();
}

// Reads the /proc link of the descriptor, which names whatever it is open on, and gives empty when
// the link cannot be read; serves both as the base of an *at call and as a forced folder's name.
std::string folderOfDescriptor(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    // One byte is left spare and readlink adds no terminator, so the string is bounded by n.
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return std::string();
    return std::string(target, static_cast<std::size_t>(n));
}

// The name as an absolute path, as the call that got it saw it.
std::string absolute(int dirfd, const char* path) {
    // A null path gives empty and an absolute one ignores dirfd, as the *at calls do; otherwise it
    // is joined to the current folder or the descriptor's folder and cleaned, so dirfd on /tmp/r
    // with "a/../b" gives "/tmp/r/b".
    if (!path) return std::string();
    if (path[0] == '/') return cleaned(path);
    std::string base;
    if (dirfd == AT_FDCWD) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return std::string();
        base = cwd;
    } else {
        base = folderOfDescriptor(dirfd);
    }
    return cleaned(base + "/" + path);
}

// A plain string prefix test against the canonical root; with no root set nothing is under it.
bool underRoot(const std::string& path) {
    return !recordedRoot.empty() && path.compare(0, recordedRoot.size(), recordedRoot) == 0;
}

void add(Kind kind, const std::string& path, Inode inode) {
    std::lock_guard lock(callsMutex);
    recorded.push_back({kind, path, inode});
}

// Records only while recording, and not the calls made by recording itself.
class Guard {
public:
    // Active only for the outermost intercepted call on a thread while recording; a nested Guard
    // sees inside set and stays inactive, and only the active one clears the flag.
    Guard() : active_(recording.load() && !inside) {
        if (active_) inside = true;
    }
    ~Guard() {
        if (active_) inside = false;
    }
    explicit operator bool() const { return active_; }

private:
    bool active_;
};

std::optional<Inode> inodeAt(const std::string& path) {
    struct stat info {};
    // lstat does not follow symbolic links, so a made link is identified by the link itself;
    // nullopt when nothing is at the name.
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return Inode{info.st_dev, info.st_ino};
}

void noteWrite(int fd) {
    Guard guard;
    if (!guard) return;
    struct stat info {};
    // Writes to anything but a regular file, such as a pipe or terminal, are skipped; writes are
    // kept by inode, without a name or root test, as a file's bytes belong to it whatever it is
    // called.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
    add(Kind::Written, std::string(), Inode{info.st_dev, info.st_ino});
}

void noteSync(int fd) {
    Guard guard;
    if (!guard) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return;
    // A forced folder counts only under the root and is recorded by its cleaned path, which the
    // replay matches with the folders of pending names; any other forced descriptor is recorded by
    // inode.
    if (S_ISDIR(info.st_mode)) {
        const std::string folder = cleaned(folderOfDescriptor(fd));
        if (underRoot(folder)) add(Kind::FolderForced, folder, Inode{info.st_dev, info.st_ino});
    } else {
        add(Kind::Forced, std::string(), Inode{info.st_dev, info.st_ino});
    }
}

// A name that appeared: a file or folder made, a link, the end of a rename.
void noteMade(const std::string& path) {
    // The inode is read after the call, so it is the file now at the name; names outside the root
    // or already gone are dropped.
    if (!underRoot(path)) return;
    if (const auto inode = inodeAt(path)) add(Kind::Made, path, *inode);
}

int openedAt(int dirfd, const char* path, int flags, mode_t mode, const char* name) {
    using Open = int (*)(int, const char*, int, ...);
    static const Open next = real<Open>(name);
    Guard guard;
    std::string full;
    bool existed = true;
    // Only a creating open can make a name, so only then is the name resolved and checked
    // beforehand; opening an existing file with O_CREAT records no Made.
    if (guard && (flags & O_CREAT)) {
        full = absolute(dirfd, path);
        existed = inodeAt(full).has_value();
    }
    const int fd = next(dirfd, path, flags, mode);
    if (guard && fd >= 0 && !existed) noteMade(full);
    // Truncation on open changes the bytes. This Guard has set inside, which would leave
    // noteWrite's own Guard inactive, so the flag is lifted around the call.
    if (guard && fd >= 0 && (flags & O_TRUNC)) {
        inside = false;
        noteWrite(fd);
        inside = true;
    }
    return fd;
}

mode_t modeArgument(int flags, va_list args) {
    // The variadic mode is passed only with O_CREAT or O_TMPFILE, so it is read only then,
    // promoted to int; O_TMPFILE must match all its bits, so O_DIRECTORY alone does not count.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

// open and the other entry points all go through openedAt, handing it the real openat family with
// AT_FDCWD.
int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openedAt(AT_FDCWD, path, flags, mode, "openat");
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openedAt(AT_FDCWD, path, flags, mode, "openat64");
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openedAt(dirfd, path, flags, mode, "openat");
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openedAt(dirfd, path, flags, mode, "openat64");
}

// Create, write-only and truncate, so a new file records both a Made and a Written.
int creat(const char* path, mode_t mode) {
    return openedAt(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, "openat");
}

int creat64(const char* path, mode_t mode) {
    return openedAt(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, "openat64");
}

ssize_t write(int fd, const void* buffer, size_t count) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    const ssize_t n = next(fd, buffer, count);
    // Recorded only when bytes were written; zero-byte and failed writes leave no mark.
    if (n > 0) noteWrite(fd);
    return n;
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t n = next(fd, buffer, count, offset);
    if (n > 0) noteWrite(fd);
    return n;
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    const ssize_t n = next(fd, buffer, count, offset);
    if (n > 0) noteWrite(fd);
    return n;
}

ssize_t writev(int fd, const struct iovec* vector, int count) {
    static const auto next = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    const ssize_t n = next(fd, vector, count);
    if (n > 0) noteWrite(fd);
    return n;
}

int ftruncate(int fd, off_t length) {
    static const auto next = real<int (*)(int, off_t)>("ftruncate");
    const int result = next(fd, length);
    // A successful truncate to any length changes the file's bytes and counts as a write.
    if (result == 0) noteWrite(fd);
    return result;
}

int ftruncate64(int fd, off64_t length) {
    static const auto next = real<int (*)(int, off64_t)>("ftruncate64");
    const int result = next(fd, length);
    if (result == 0) noteWrite(fd);
    return result;
}

int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    const int result = next(fd);
    // Only a successful force is recorded; fdatasync counts the same as fsync.
    if (result == 0) noteSync(fd);
    return result;
}

int fdatasync(int fd) {
    static const auto next = real<int (*)(int)>("fdatasync");
    const int result = next(fd);
    if (result == 0) noteSync(fd);
    return result;
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    static const auto next = real<int (*)(int, const char*, mode_t)>("mkdirat");
    // The real call runs first and the guard is taken after, so the new folder's inode can be
    // read; mkdir enters through here and is recorded once.
    const int result = next(dirfd, path, mode);
    Guard guard;
    if (guard && result == 0) noteMade(absolute(dirfd, path));
    return result;
}

int mkdir(const char* path, mode_t mode) {
    return mkdirat(AT_FDCWD, path, mode);
}

int unlinkat(int dirfd, const char* path, int flags) {
    static const auto next = real<int (*)(int, const char*, int)>("unlinkat");
    Guard guard;
    // Name and inode must be read before the real call, since afterwards the name is gone; an
    // unreadable inode is recorded as the zero Inode.
    const std::string full = guard ? absolute(dirfd, path) : std::string();
    const auto inode = guard ? inodeAt(full) : std::nullopt;
    const int result = next(dirfd, path, flags);
    if (guard && result == 0 && underRoot(full)) add(Kind::Removed, full, inode.value_or(Inode{}));
    return result;
}

int unlink(const char* path) {
    return unlinkat(AT_FDCWD, path, 0);
}

int rmdir(const char* path) {
    // rmdir reaches the real unlinkat with AT_REMOVEDIR, unlink with no flags.
    return unlinkat(AT_FDCWD, path, AT_REMOVEDIR);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned int flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    Guard guard;
    const std::string fromPath = guard ? absolute(fromfd, from) : std::string();
    const std::string toPath = guard ? absolute(tofd, to) : std::string();
    // The source's inode is read before the rename. The source is recorded only under the root and
    // the destination through noteMade, so a rename into the root shows only as Made and one out
    // of it only as RenamedFrom.
    const auto inode = guard ? inodeAt(fromPath) : std::nullopt;
    const int result = next(fromfd, from, tofd, to, flags);
    if (guard && result == 0) {
        if (underRoot(fromPath)) add(Kind::RenamedFrom, fromPath, inode.value_or(Inode{}));
        noteMade(toPath);
    }
    return result;
}

int renameat(int fromfd, const char* from, int tofd, const char* to) {
    return renameat2(fromfd, from, tofd, to, 0);
}

int rename(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) {
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    // Only the new name is recorded; the existing name is unchanged.
    const int result = next(fromfd, from, tofd, to, flags);
    Guard guard;
    if (guard && result == 0) noteMade(absolute(tofd, to));
    return result;
}

int link(const char* from, const char* to) {
    return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int symlinkat(const char* target, int dirfd, const char* path) {
    static const auto next = real<int (*)(const char*, int, const char*)>("symlinkat");
    const int result = next(target, dirfd, path);
    Guard guard;
    // Records the link itself, by the inode lstat gives, not its target.
    if (guard && result == 0) noteMade(absolute(dirfd, path));
    return result;
}

int symlink(const char* target, const char* path) {
    return symlinkat(target, AT_FDCWD, path);
}

} // extern "C"

namespace pentarix::test {

PowerCut::PowerCut(const QString& root) {
    std::lock_guard lock(callsMutex);
    recorded.clear();
    // canonicalFilePath resolves symbolic links so the root matches the resolved paths readlink
    // gives; for a missing root it is empty and no name is then under the root. Clearing under the
    // lock starts each PowerCut with no calls.
    recordedRoot = cleaned(QFileInfo(root).canonicalFilePath().toStdString());
    recording.store(true);
}

PowerCut::~PowerCut() {
    stop();
}

void PowerCut::stop() {
    // Only the flag is cleared; the calls and the root stay for lostAtACut and calls().
    recording.store(false);
}

namespace {

std::string folderOf(const std::string& path) {
    // Everything before the last slash: "/r/a/f" gives "/r/a".
    return path.substr(0, path.rfind('/'));
}

// What the disk would hold after a cut at the end of the calls recorded.
struct Replay {
    // A name whose change was forced: the file under it, or none.
    std::map<std::string, std::optional<Inode>> forcedNames;
    // Changes of names not yet forced, by folder.
    std::map<std::string, std::vector<std::pair<std::string, std::optional<Inode>>>> pending;
    // Files with bytes not yet forced.
    std::set<Inode> unforced;
    // Names of folders made meanwhile.
    std::set<std::string> madeFolders;

    // Replays in recorded order. Making /r/a.tmp as X, writing X, forcing X, renaming it to /r/a
    // and forcing /r leaves forcedNames /r/a.tmp as none and /r/a as X, with X not unforced.
    explicit Replay(const std::vector<Call>& calls) {
        for (const Call& call : calls) {
            switch (call.kind) {
            case Kind::Made:
                pending[folderOf(call.path)].emplace_back(call.path, call.inode);
                // Whether a made name is a folder is asked of the disk at replay time, not at the
                // call.
                if (QFileInfo(QString::fromStdString(call.path)).isDir()) madeFolders.insert(call.path);
                break;
            case Kind::Removed:
            case Kind::RenamedFrom:
                pending[folderOf(call.path)].emplace_back(call.path, std::nullopt);
                break;
            case Kind::Written:
                unforced.insert(call.inode);
                break;
            case Kind::Forced:
                unforced.erase(call.inode);
                break;
            case Kind::FolderForced:
                // Forcing a folder makes all its pending name changes durable; a later change of
                // one name overwrites an earlier one, since changes are replayed in order.
                for (const auto& [name, inode] : pending[call.path])
                    forcedNames[name] = inode;
                pending.erase(call.path);
                break;
            }
        }
    }
};

} // namespace

QString PowerCut::lostAtACut(const QString& path) const {
    std::vector<Call> calls;
    {
        std::lock_guard lock(callsMutex);
        // Copied so that the lock is not held during the replay and the file checks.
        calls = recorded;
    }
    const Replay replay(calls);
    // Made absolute and cleaned like the recorded names, without resolving symbolic links.
    const std::string name = cleaned(QFileInfo(path).absoluteFilePath().toStdString());
    const auto now = inodeAt(name);
    if (!now) return QStringLiteral("nothing is there now");
    const auto forced = replay.forcedNames.find(name);
    // A name no recorded call changed was there before: the disk had it.
    bool changed = false;
    // Written and Forced calls carry an empty path, so only name changes count here.
    for (const Call& call : calls)
        changed = changed || call.path == name;
    // Lost when the name's last forced state is missing or differs from the file now there,
    // including a forced removal followed by an unforced new file.
    if (changed && (forced == replay.forcedNames.end() || forced->second != now)) {
        return QStringLiteral(
            "its name in the folder was not forced: the folder would show what it showed before");
    }
    // The file now at the name still has bytes written after its last force.
    if (replay.unforced.count(*now)) return QStringLiteral("bytes written into it were not forced");
    // Walks up from the parent while below the root: root /r and name /r/x/y/f check /r/x/y then
    // /r/x. Each folder made while recording must have its own name forced, with its present
    // inode, in the folder above.
    for (std::string folder = folderOf(name); underRoot(folder) && folder.size() > recordedRoot.size();
         folder = folderOf(folder)) {
        if (!replay.madeFolders.count(folder)) continue;
        const auto made = replay.forcedNames.find(folder);
        if (made == replay.forcedNames.end() || made->second != inodeAt(folder)) {
            return QStringLiteral("the folder %1 was made without forcing the folder above it")
                .arg(QString::fromStdString(folder));
        }
    }
    return QString();
}

QStringList PowerCut::calls() const {
    static const char* const kNames[] = {"made",    "removed", "renamed from",
                                         "written", "forced",  "folder forced"};
    QStringList out;
    std::lock_guard lock(callsMutex);
    for (const Call& call : recorded) {
        // Written and Forced have an empty path, so their line shows two spaces between kind and
        // inode.
        out << QStringLiteral("%1 %2 %3")
                   .arg(QLatin1String(kNames[static_cast<int>(call.kind)]), QString::fromStdString(call.path))
                   .arg(call.inode.ino);
    }
    return out;
}

} // namespace pentarix::test
