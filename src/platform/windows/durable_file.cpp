#include "platform/durable_file.h"

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/owner_only.h"
#include "platform/while_waiting.h"
#include "platform/windows/native.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>

// Windows keeps a folder's names in the file system's journal: a rename made
// with MOVEFILE_WRITE_THROUGH is on disk when it returns, and a folder has
// nothing of its own to force. A save holds its partial file with a lock
// (LockFileEx), which the system drops however the process ends.
namespace pentarix::platform {

using windows::handleOf;
using windows::Identity;
using windows::lastError;
using windows::widePath;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int forced(int fd, const WhileWaiting& whileWaiting) {
    const HANDLE handle = handleOf(fd);
    return runWhileWaiting(
        [handle] { return ::FlushFileBuffers(handle) ? 0 : windows::errorNumberOf(::GetLastError()); },
        whileWaiting);
}

// Which file a name reaches, a link itself and not what it leads to.
bool identityOfName(const QString& path, Identity& identity) {
    const HANDLE handle = ::CreateFileW(widePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = windows::identityOfHandle(handle, identity);
    ::CloseHandle(handle);
    return known;
}

// Takes the lock that marks a partial file as held, for this handle alone;
// false when another handle holds it. The lock is on one byte far past any
// size a file of ours reaches (2^62): a lock on the bytes themselves would
// also refuse the writes of a library that opens the partial file by name,
// through a handle of its own.
bool lockHeld(HANDLE handle) {
    OVERLAPPED farPastTheEnd{};
    farPastTheEnd.Offset = 0;
    farPastTheEnd.OffsetHigh = DWORD{1} << 30;
    return ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &farPastTheEnd);
}

} // namespace

int forceToDisk(int fd, const WhileWaiting& whileWaiting) {
    return forced(fd, whileWaiting);
}

int forceFolder(const QString& folder, const WhileWaiting&) {
    return statusOf(folder).error;
}

int removeDurably(const QString& path) {
    return removeName(path);
}

int makeFolderDurably(const QString& path) {
    if (::CreateDirectoryW(widePath(path).c_str(), windows::ownerOnlyAttributes())) return 0;
    const int error = lastError();
    if (error == EEXIST && statusOf(path).folder) return 0;
    return error;
}

int replaceDurably(int fd, const QString& partial, const QString& target, const WhileWaiting& whileWaiting,
                   bool noReplace) {
    if (const int error = forced(fd, whileWaiting)) return error;
    Identity written;
    Identity named;
    if (!windows::identityOfHandle(handleOf(fd), written)) return lastError();
    if (!identityOfName(partial, named)) return lastError() == ENOENT ? EEXIST : errno;
    if (!(written == named)) return EEXIST;
    const DWORD how = MOVEFILE_WRITE_THROUGH | (noReplace ? 0 : MOVEFILE_REPLACE_EXISTING);
    if (!::MoveFileExW(widePath(partial).c_str(), widePath(target).c_str(), how)) return lastError();
    if (!identityOfName(target, named) || !(written == named)) return EEXIST;
    return 0;
}

int removeLeftoverPartial(const QString& path) {
    const FileStatus status = linkStatusOf(path);
    if (status.error != 0) return status.error == ENOENT ? 0 : status.error;
    // No save of ours leaves a link; the link goes, not what it reaches.
    if (status.link) return removeName(path);
    if (!status.regular) return EEXIST; // no save of ours made that
    // Windows removes no file marked read-only (a copy onto a read-only
    // target leaves its partial file so); as elsewhere, the mark does not
    // keep a leftover. A live save's partial file is never marked.
    const std::wstring name = widePath(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(name.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ | DELETE, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int error = lastError();
        return error == ENOENT ? 0 : error;
    }
    int result = 0;
    if (!lockHeld(handle)) {
        result = EBUSY;
    } else {
        // The file opened is the file removed, whatever became of its name.
        FILE_DISPOSITION_INFO gone{};
        gone.DeleteFile = TRUE;
        if (!::SetFileInformationByHandle(handle, FileDispositionInfo, &gone, sizeof gone))
            result = lastError();
    }
    ::CloseHandle(handle);
    return result;
}

namespace {

// The name the system gave, without the prefix of its long form.
QString withoutLongPrefix(QString name) {
    if (name.startsWith(QStringLiteral("\\\\?\\UNC\\")))
        name = QStringLiteral("\\\\") + name.mid(8);
    else if (name.startsWith(QStringLiteral("\\\\?\\")))
        name = name.mid(4);
    return QDir::fromNativeSeparators(name);
}

bool plainAscii(const QString& name) {
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    }
    return true;
}

// The file's short name (each part at most 8.3 letters, made by the file
// system), when it has one that is plain ASCII and short enough for the old
// calls; empty otherwise.
QString shortNameOf(const QString& longName) {
    const std::wstring wide = widePath(longName);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetShortPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return QString();
        if (length < buffer.size()) {
            const QString name = withoutLongPrefix(QString::fromWCharArray(buffer.data(), length));
            return plainAscii(name) && name.size() < MAX_PATH ? name : QString();
        }
        buffer.resize(length + 1);
    }
}

} // namespace

QString privateNameOf(int fd) {
    // Windows has no name of its own for an open file. The file's full name
    // serves: it lies in a folder the operator's account alone may change.
    std::vector<wchar_t> buffer(MAX_PATH);
    QString name;
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handleOf(fd), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return QString();
        if (length < buffer.size()) {
            name = withoutLongPrefix(QString::fromWCharArray(buffer.data(), length));
            break;
        }
        buffer.resize(length + 1);
    }
    // The libraries that open it by name are C libraries built with mingw:
    // libxlsxwriter's zip writer calls the C library's narrow fopen(), which
    // reads the name in the system's ANSI code page and knows no long names.
    // A name of Persian letters, or a long one, reaches it as its short name;
    // a volume that makes no short names leaves the full name, and such a
    // library then fails with its own error, told to the operator.
    if (plainAscii(name) && name.size() < MAX_PATH) return name;
    const QString shortName = shortNameOf(name);
    return shortName.isEmpty() ? name : shortName;
}

std::optional<FileIdentity> identityOf(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    const HANDLE handle = ::CreateFileW(widePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    Identity identity;
    const bool known = windows::identityOfHandle(handle, identity);
    ::CloseHandle(handle);
    if (!known) return std::nullopt;
    return FileIdentity{identity.volume, identity.number};
}

// --- PartialFile

bool PartialFile::prepare() {
    if (fd_ >= 0) return true;
    error_ = removeLeftoverPartial(partial_);
    if (error_ != 0) return false;
    Descriptor fresh(createOwnerOnlyFile(partial_));
    if (!fresh.valid()) {
        error_ = errno == EEXIST ? EBUSY : errno; // another save made it this moment
        return false;
    }
    // Held while the file is written: a partial file nobody holds is a
    // leftover that another save, or the next start, may remove.
    if (!lockHeld(handleOf(fresh.get()))) {
        error_ = EBUSY;
        return false;
    }
    fd_ = fresh.release();
    return true;
}

} // namespace pentarix::platform
