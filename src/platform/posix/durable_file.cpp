#include "platform/durable_file.h"
#include "platform/descriptor.h"

#include "platform/owner_only.h"
#include "platform/while_waiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pentarix::platform {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder a name lies in, as the system reaches it.
QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

int forced(int fd, const WhileWaiting& whileWaiting) {
    return runWhileWaiting([fd] { return ::fsync(fd) == 0 ? 0 : errno; }, whileWaiting);
}

} // namespace

int forceToDisk(int fd, const WhileWaiting& whileWaiting) {
    return forced(fd, whileWaiting);
}

int forceFolder(const QString& folder, const WhileWaiting& whileWaiting) {
    const Descriptor dir(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return errno;
    const int error = forced(dir.get(), whileWaiting);
    // A file system that cannot force a folder says so; what it keeps, it keeps.
    return error == EINVAL || error == ENOTSUP || error == EBADF ? 0 : error;
}

int removeDurably(const QString& path) {
    if (::unlink(native(path).constData()) != 0) return errno == ENOENT ? 0 : errno;
    return forceFolder(folderOf(path));
}

int makeFolderDurably(const QString& path) {
    const QByteArray name = native(path);
    if (::mkdir(name.constData(), 0700) != 0) {
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode)) return 0;
        return error;
    }
    // The umask only ever takes bits away.
    ::chmod(name.constData(), 0700);
    return forceFolder(folderOf(path));
}

int replaceDurably(int fd, const QString& partial, const QString& target, const WhileWaiting& whileWaiting,
                   bool noReplace) {
    if (const int error = forced(fd, whileWaiting)) return error;
    struct stat written {};
    struct stat named {};
    if (::fstat(fd, &written) != 0) return errno;
    // In a folder others may write to, the name may lead elsewhere by now.
    if (::lstat(native(partial).constData(), &named) != 0) return errno == ENOENT ? EEXIST : errno;
    if (!sameFile(written, named)) return EEXIST;
    const QByteArray from = native(partial);
    const QByteArray to = native(target);
    if (noReplace) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS) return errno;
            // A file system without the no-replace rename: a hard link never replaces either.
            if (::link(from.constData(), to.constData()) != 0) return errno;
            ::unlink(from.constData());
        }
    } else if (::rename(from.constData(), to.constData()) != 0) {
        return errno;
    }
    if (const int error = forceFolder(folderOf(target), whileWaiting)) return error;
    // Swapped between the look and the rename: what stands at target now is
    // not what was written.
    if (::lstat(to.constData(), &named) != 0 || !sameFile(written, named)) return EEXIST;
    return 0;
}

int removeLeftoverPartial(const QString& path) {
    const QByteArray name = native(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) return errno == ENOENT ? 0 : errno;
    // No save of ours leaves a link; unlink() takes the link, not what it reaches.
    if (S_ISLNK(info.st_mode)) return ::unlink(name.constData()) == 0 || errno == ENOENT ? 0 : errno;
    if (!S_ISREG(info.st_mode)) return EEXIST; // no save of ours made that
    Descriptor file(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return errno == ENOENT ? 0 : errno;
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) return errno;
    // A file system without flock() cannot tell; the file is taken for a leftover.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return EBUSY;
    // Another process may have removed the file, and a new save started
    // under the name, between the open and the lock.
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0) return errno == ENOENT ? 0 : errno;
    if (!sameFile(opened, named)) return EBUSY;
    if (::unlink(name.constData()) != 0 && errno != ENOENT) return errno;
    return 0;
}

QString privateNameOf(int fd) {
    // The system's own name of an open file: it reaches the file itself,
    // whatever becomes of the names in its folder.
    const QByteArray name = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    struct stat reached {};
    struct stat open {};
    if (::stat(name.constData(), &reached) != 0 || ::fstat(fd, &open) != 0 || !sameFile(reached, open)) {
        return QString();
    }
    return QFile::decodeName(name);
}

std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(native(path).constData(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// --- PartialFile

bool PartialFile::prepare() {
    if (fd_ >= 0) return true;
    error_ = removeLeftoverPartial(partial_);
    if (error_ != 0) return false;
    // Made here, before any writer sees it: a writer that makes its file
    // itself gives it the umask's mode.
    Descriptor fresh(createOwnerOnlyFile(partial_));
    if (!fresh.valid()) {
        error_ = errno == EEXIST ? EBUSY : errno; // another save made it this moment
        return false;
    }
    // Held while the file is written: a partial file nobody holds is a
    // leftover that another save, or the next start, may remove.
    if (::flock(fresh.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        error_ = EBUSY;
        return false;
    }
    fd_ = fresh.release();
    return true;
}

} // namespace pentarix::platform
