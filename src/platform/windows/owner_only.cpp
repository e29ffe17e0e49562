#include "platform/owner_only.h"

#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/windows/native.h"

#include <QFileInfo>

#include <cerrno>

#include <aclapi.h>
#include <fcntl.h>

// On Windows the records live under the account's own profile
// (%LOCALAPPDATA%), which other accounts cannot open. What the program makes
// gets, besides, an access list of its own that grants the operator's account
// alone, not inherited from the folder above.
namespace pentarix::platform {

using windows::handleOf;
using windows::lastError;
using windows::widePath;

namespace {

// The access list of the owner-only attributes.
PACL ownerOnlyList() {
    SECURITY_ATTRIBUTES* attributes = windows::ownerOnlyAttributes();
    if (!attributes) return nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    if (!::GetSecurityDescriptorDacl(attributes->lpSecurityDescriptor, &present, &list, &defaulted) ||
        !present)
        return nullptr;
    return list;
}

constexpr SECURITY_INFORMATION kProtectedList =
    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;

} // namespace

int createOwnerOnlyFile(const QString& path) {
    // Others may rename it while it is open (the finished file takes its
    // target's name that way); the save's lock keeps other saves off.
    const HANDLE handle =
        ::CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, windows::ownerOnlyAttributes(),
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        lastError();
        return -1;
    }
    return windows::descriptorOf(handle, _O_RDWR);
}

int makeOwnerOnly(int fd) {
    PACL list = ownerOnlyList();
    if (!list) return EACCES;
    const DWORD error =
        ::SetSecurityInfo(handleOf(fd), SE_FILE_OBJECT, kProtectedList, nullptr, nullptr, list, nullptr);
    return windows::errorNumberOf(error);
}

int makeOwnerOnly(const QString& path) {
    PACL list = ownerOnlyList();
    if (!list) return EACCES;
    std::wstring name = widePath(path);
    const DWORD error =
        ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, kProtectedList, nullptr, nullptr, list, nullptr);
    return windows::errorNumberOf(error);
}

bool makeOwnerOnlyFolder(const QString& path) {
    if (::CreateDirectoryW(widePath(path).c_str(), windows::ownerOnlyAttributes())) {
        forceFolder(QFileInfo(path).absolutePath());
        return true;
    }
    // A folder that is there keeps its access list: under the profile it is
    // the account's own.
    return statusOf(path).folder;
}

RecordsExposure closeRecordsToOthers(const QString&, const QStringList&, const QStringList&) {
    // The records lie under the account's profile, closed to other accounts
    // by Windows itself; files made by the program carry their own list.
    // Reading foreign access lists to report them is still to come.
    return {};
}

} // namespace pentarix::platform
