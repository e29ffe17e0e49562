/*
 * Wraps POSIX file calls to take QString paths, encoded with QFile::encodeName, and to report
 * failure as an errno value, with 0 meaning success. Stat results are folded into FileStatus. The
 * read wrappers retry on EINTR and return a byte count together with an error. openForReading and
 * lockFolder hand back descriptors that the caller must close.
 */
#include "platform/files.h"

#include <QFile>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pentarix::platform {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

FileStatus fromStat(int result, const struct stat& info) {
    FileStatus status;
    // errno is read straight after the failed call, before anything can change it. On failure the
    // other fields keep FileStatus's defaults.
    if (result != 0) {
        status.error = errno;
        return status;
    }
    status.regular = S_ISREG(info.st_mode);
    status.folder = S_ISDIR(info.st_mode);
    // Only linkStatusOf can set this: stat and fstat follow links, so their results never report
    // one.
    status.link = S_ISLNK(info.st_mode);
    status.size = static_cast<std::int64_t>(info.st_size);
    return status;
}

} // namespace

FileStatus statusOf(const QString& path) {
    struct stat info {};
    const int result = ::stat(native(path).constData(), &info);
    return fromStat(result, info);
}

FileStatus linkStatusOf(const QString& path) {
    struct stat info {};
    const int result = ::lstat(native(path).constData(), &info);
    return fromStat(result, info);
}

FileStatus statusOf(int fd) {
    struct stat info {};
    const int result = ::fstat(fd, &info);
    return fromStat(result, info);
}

int openForReading(const QString& path) {
    return ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
}

Transfer readSome(int fd, void* into, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, into, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return {0, errno};
    return {static_cast<std::size_t>(n), 0};
}

Transfer readAt(int fd, void* into, std::size_t size, std::int64_t offset) {
    ssize_t n;
    do {
        n = ::pread(fd, into, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return {0, errno};
    return {static_cast<std::size_t>(n), 0};
}

// write may take only part of the bytes. Example: for 10000 bytes, a write of 4096 leaves the next
// call to send 5904 from offset 4096.
int writeAll(int fd, const void* from, std::size_t size) {
    const char* bytes = static_cast<const char*>(from);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A write that takes nothing is reported as ENOSPC, so the loop cannot spin forever.
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int closeDescriptor(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

int removeName(const QString& path) {
    // A name already gone counts as success, so removing twice returns 0.
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

int mayWriteInto(const QString& folder) {
    // Creating or removing a name needs both write and search permission on the folder.
    return ::access(native(folder).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

int lockFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Waits until the lock is free, and the lock lasts until the returned descriptor is closed. On
    // failure, errno is saved across close so the caller sees the flock error.
    if (::flock(fd, LOCK_EX) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

QString linkTarget(const QString& link) {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(native(link).constData(), buffer.data(), buffer.size());
    // readlink adds no terminator, and a result that fills the buffer may be cut short. So targets
    // of 4096 bytes or more come back empty, the same as failure.
    if (length < 0 || static_cast<size_t>(length) >= buffer.size()) return QString();
    return QFile::decodeName(QByteArray(buffer.data(), length));
}

int makeLink(const QString& target, const QString& link) {
    return ::symlink(native(target).constData(), native(link).constData()) == 0 ? 0 : errno;
}

int renameOver(const QString& from, const QString& to) {
    // Replaces an existing target name in one step. Moving between file systems fails, with EXDEV.
    return ::rename(native(from).constData(), native(to).constData()) == 0 ? 0 : errno;
}

} // namespace pentarix::platform
