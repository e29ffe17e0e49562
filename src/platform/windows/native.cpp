/*
 * Win32 helpers for the Windows file code: long-form wide paths, mapping of system error codes to
 * errno values, conversion between C runtime descriptors and handles, file identity, and a
 * security descriptor granting access to the running account alone. lastError both sets errno and
 * returns the value, and descriptorOf passes ownership of a handle to the descriptor it makes.
 */
#include "platform/windows/native.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <io.h>
#include <sddl.h>

namespace pentarix::platform::windows {

std::wstring widePath(const QString& path) {
    // Made absolute, cleaned and written with backslashes: "//srv/sh/f" becomes "\\srv\sh\f" and
    // then "\\?\UNC\srv\sh\f"; "C:/data/../db" becomes "\\?\C:\db".
    QString full = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // A name already in long form is passed on unchanged, so it never gets a second prefix.
    if (full.startsWith(QStringLiteral("\\\\?\\"))) return full.toStdWString();
    // A share (\\server\share\...) takes the prefix of its own.
    if (full.startsWith(QStringLiteral("\\\\")))
        full = QStringLiteral("\\\\?\\UNC\\") + full.mid(2);
    else
        full = QStringLiteral("\\\\?\\") + full;
    return full.toStdWString();
}

namespace {

// Not named by every version of the system's headers.
constexpr DWORD kDiskQuotaExceeded = 1295;

} // namespace

// Codes not listed become EIO; an exceeded quota goes to kOverQuota, kept apart from a full disk's
// ENOSPC.
int errorNumberOf(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case kDiskQuotaExceeded:
        return kOverQuota;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
        return EINVAL;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOTSUP;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

// Must be called right after the failing call, before anything else can change the system's last
// error.
int lastError() {
    const int error = errorNumberOf(::GetLastError());
    errno = error;
    return error;
}

HANDLE handleOf(int fd) {
    // A descriptor that is not open gives INVALID_HANDLE_VALUE, which statusOf(int) checks.
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

int descriptorOf(HANDLE handle, int flags) {
    // From here on the descriptor owns the handle, and closing it closes the handle; on failure
    // the handle is closed here, so the caller never holds one.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

bool identityOfHandle(HANDLE handle, Identity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    identity.volume = info.dwVolumeSerialNumber;
    // Volume serial and the 64-bit file index together tell one file from another, whatever names
    // reach it.
    identity.number = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

namespace {

// The account this process runs for, as text for an access list.
std::wstring accountSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    auto buffer = std::make_unique<char[]>(size);
    std::wstring text;
    if (::GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) {
        LPWSTR sid = nullptr;
        if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &sid)) {
            text = sid;
            ::LocalFree(sid);
        }
    }
    ::CloseHandle(token);
    // Empty when the token or its user cannot be read.
    return text;
}

} // namespace

SECURITY_ATTRIBUTES* ownerOnlyAttributes() {
    // Protected (nothing inherited from the folder above), full control for
    // the account alone, passed on to what is made inside a folder.
    static SECURITY_ATTRIBUTES attributes = [] {
        SECURITY_ATTRIBUTES made{};
        made.nLength = sizeof made;
        const std::wstring sid = accountSid();
        // Without the account's SID no descriptor is made, and the line below then returns
        // nullptr, leaving the system's default security.
        if (sid.empty()) return made;
        // DACL, protected from inheritance, one allow entry with object and container inherit and
        // full file access for the account's SID.
        const std::wstring text = L"D:P(A;OICI;FA;;;" + sid + L")";
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor,
                                                                   nullptr)) {
            made.lpSecurityDescriptor = descriptor; // kept for the life of the process
        }
        return made;
    }();
    return attributes.lpSecurityDescriptor ? &attributes : nullptr;
}

} // namespace pentarix::platform::windows
