#include "platform/owner_only.h"

#include "platform/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pentarix::platform {

namespace {

constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;

// Group and other users: what they may do is no business of a record file.
constexpr mode_t kOthers = S_IRWXG | S_IRWXO;
// Reading or writing by other users; their right to pass through a folder
// alone shows them nothing.
constexpr mode_t kOthersReadWrite = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// Closes one file or folder to other users, keeping what its owner may do.
// Nothing when it is missing or already closed.
void closeToOthers(const QString& path, RecordsExposure& exposure) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return;
    if ((info.st_mode & kOthersReadWrite) == 0) return;
    const bool owned = info.st_uid == ::geteuid();
    if (owned && ::chmod(QFile::encodeName(path).constData(), info.st_mode & 07777 & ~kOthers) == 0) {
        exposure.closed << path;
        return;
    }
    exposure.open << path;
}

} // namespace

int createOwnerOnlyFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyFile);
    // The umask only ever takes bits away; a umask that takes the owner's own
    // leaves a file its owner cannot write again. A file system that keeps no
    // modes (a FAT memory stick) refuses the change: the file is still good.
    if (fd >= 0) makeOwnerOnly(fd);
    return fd;
}

int makeOwnerOnly(int fd) {
    return ::fchmod(fd, kOwnerOnlyFile) == 0 ? 0 : errno;
}

int makeOwnerOnly(const QString& path) {
    return ::fchmodat(AT_FDCWD, QFile::encodeName(path).constData(), kOwnerOnlyFile, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

bool makeOwnerOnlyFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), kOwnerOnlyFolder) == 0) {
        ::chmod(name.constData(), kOwnerOnlyFolder);
        // A folder the operator is about to save into is still there after a
        // power cut; should the folder above refuse to be forced, the folder
        // is there all the same.
        forceFolder(QFileInfo(path).absolutePath());
        return true;
    }
    if (errno != EEXIST) return false;
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // A folder made before records were kept private.
    if ((info.st_mode & kOthers) != 0 && info.st_uid == ::geteuid()) {
        ::chmod(name.constData(), info.st_mode & 07777 & ~kOthers);
    }
    return true;
}

RecordsExposure closeRecordsToOthers(const QString& databasePath, const QStringList& holdingFolders,
                                     const QStringList& backupFolders) {
    RecordsExposure exposure;
    closeToOthers(databasePath, exposure);
    closeToOthers(databasePath + QStringLiteral("-journal"), exposure);
    closeToOthers(QFileInfo(databasePath).absolutePath(), exposure);
    // A folder others may write to lets them put a file of their own in the
    // place of one that holds records.
    for (const QString& folder : holdingFolders)
        closeToOthers(folder, exposure);
    for (const QString& folder : backupFolders) {
        struct stat info {};
        if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
        closeToOthers(folder, exposure);
        const QDir dir(folder);
        // The backups themselves; links lead elsewhere and are left alone.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            closeToOthers(dir.filePath(name), exposure);
        }
    }
    return exposure;
}

} // namespace pentarix::platform
