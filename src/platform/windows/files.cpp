#include "platform/files.h"

#include "platform/windows/native.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>

namespace pentarix::platform {

using windows::handleOf;
using windows::lastError;
using windows::widePath;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileStatus failed() {
    FileStatus status;
    status.error = lastError();
    return status;
}

FileStatus fromHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return failed();
    FileStatus status;
    status.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    status.regular = !status.folder && !status.link;
    status.size = static_cast<std::int64_t>((ULONGLONG{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    return status;
}

FileStatus statusByName(const QString& path, DWORD flags) {
    // No access asked for: what a name is can be read even from a file
    // another program holds.
    const HANDLE handle = ::CreateFileW(widePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed();
    const FileStatus status = fromHandle(handle);
    ::CloseHandle(handle);
    return status;
}

// Read and write take at most a DWORD's worth at a time.
DWORD portion(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
}

} // namespace

FileStatus statusOf(const QString& path) {
    FileStatus status = statusByName(path, 0);
    status.link = false;
    return status;
}

FileStatus linkStatusOf(const QString& path) {
    return statusByName(path, FILE_FLAG_OPEN_REPARSE_POINT);
}

FileStatus statusOf(int fd) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        FileStatus status;
        status.error = errno = EBADF;
        return status;
    }
    return fromHandle(handle);
}

int openForReading(const QString& path) {
    // Others may go on reading and writing it, and renaming it, as they can
    // on other systems.
    const HANDLE handle = ::CreateFileW(widePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Windows refuses to open a folder as a file with "access denied";
        // the operator is told what the other systems tell: it is a folder.
        const int error = lastError();
        if (error == EACCES && statusOf(path).folder) errno = EISDIR;
        return -1;
    }
    return windows::descriptorOf(handle, _O_RDONLY);
}

Transfer readSome(int fd, void* into, std::size_t size) {
    DWORD got = 0;
    if (!::ReadFile(handleOf(fd), into, portion(size), &got, nullptr)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return {0, 0};
        return {0, lastError()};
    }
    return {got, 0};
}

// The handles made here are synchronous: reading at a place moves the
// file's position too, unlike pread(). No caller reads on after it.
Transfer readAt(int fd, void* into, std::size_t size, std::int64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(static_cast<ULONGLONG>(offset) & 0xFFFFFFFFu);
    place.OffsetHigh = static_cast<DWORD>(static_cast<ULONGLONG>(offset) >> 32);
    DWORD got = 0;
    if (!::ReadFile(handleOf(fd), into, portion(size), &got, &place)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return {0, 0};
        return {0, lastError()};
    }
    return {got, 0};
}

int writeAll(int fd, const void* from, std::size_t size) {
    const char* bytes = static_cast<const char*>(from);
    std::size_t done = 0;
    while (done < size) {
        DWORD put = 0;
        if (!::WriteFile(handleOf(fd), bytes + done, portion(size - done), &put, nullptr)) return lastError();
        if (put == 0) return ENOSPC;
        done += put;
    }
    return 0;
}

int closeDescriptor(int fd) {
    return ::_close(fd) == 0 ? 0 : errno;
}

int removeName(const QString& path) {
    const std::wstring name = widePath(path);
    if (::DeleteFileW(name.c_str())) return 0;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 0;
    // A link to a folder is removed as a folder is.
    if (error == ERROR_ACCESS_DENIED && linkStatusOf(path).link && ::RemoveDirectoryW(name.c_str())) return 0;
    return windows::errorNumberOf(error);
}

int mayWriteInto(const QString& folder) {
    // An access list is answered by trying: a file made and gone at once.
    const QString probe = folder + QStringLiteral("/.pentarix-probe");
    const HANDLE handle = ::CreateFileW(widePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // One left by a start that was killed: the folder takes files.
        return error == ERROR_FILE_EXISTS ? 0 : windows::errorNumberOf(error);
    }
    ::CloseHandle(handle);
    return 0;
}

int lockFolder(const QString& folder) {
    // A folder opened with no sharing cannot be opened again until it is
    // closed; the files in it stay free. Another start holds it for a moment.
    const std::wstring name = widePath(folder);
    for (;;) {
        const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return windows::descriptorOf(handle, _O_RDONLY);
        if (::GetLastError() != ERROR_SHARING_VIOLATION) {
            lastError();
            return -1;
        }
        ::Sleep(20);
    }
}

QString linkTarget(const QString& link) {
    const QFileInfo info(link);
    return info.isSymLink() ? info.symLinkTarget() : QString();
}

int makeLink(const QString& target, const QString& link) {
    // Without developer mode an account may not make links: the caller says why.
    const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                        (QFileInfo(target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    return ::CreateSymbolicLinkW(widePath(link).c_str(), widePath(target).c_str(), flags) ? 0 : lastError();
}

int renameOver(const QString& from, const QString& to) {
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING)
               ? 0
               : lastError();
}

} // namespace pentarix::platform
