/*
 * POSIX helpers for tests that make a second hard link, check that a file is readable and writable
 * by its owner alone, look for a loaded library by file-name prefix and write under a lock through
 * a fresh descriptor. The text-returning ones give an empty string when all is well, else a
 * reason.
 */
#include "support/system.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace pentarix::test {

bool makeHardLink(const QString& existing, const QString& secondName) {
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(secondName).constData()) == 0;
}

QString ownerOnlyProblem(const QString& path) {
    // Only the masked bits are compared and reported, in hex, when they are not exactly owner read
    // and owner write.
    const auto permissions = QFile::permissions(path) & 0x7077;
    if (permissions == (QFile::ReadOwner | QFile::WriteOwner)) return QString();
    return QStringLiteral("permissions %1").arg(static_cast<int>(permissions), 0, 16);
}

bool libraryIsLoaded(const QString& stem) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return true; // unknown: said loaded, so that a check fails
    while (!maps.atEnd()) {
        const QString line = QString::fromLocal8Bit(maps.readLine()).trimmed();
        // A mapping line ends in the mapped file's path, so a stem matches any file name it
        // begins, such as "libfoo" for "libfoo.so.1".
        const int slash = line.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && line.mid(slash + 1).startsWith(stem)) return true;
    }
    return false;
}

QString writeThroughASecondOpening(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return QStringLiteral("open: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    QString problem;
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = bytes.size();
    // F_SETLK does not wait: it fails at once when another opening holds a conflicting lock; a
    // short pwrite also counts as a problem.
    if (::fcntl(fd, F_SETLK, &lock) != 0)
        problem = QStringLiteral("lock: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else if (::pwrite(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0) != bytes.size())
        problem = QStringLiteral("write: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    return problem;
}

} // namespace pentarix::test
