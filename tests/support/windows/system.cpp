/*
 * Answers the tests' questions about the running system through the Windows API: making a hard
 * link, whether a file's access list leaves it to the current account alone, which modules the
 * process has loaded, and a locked write through a second handle. The access check reads the
 * file's discretionary access list through a handle opened only to read its security, and gathers
 * what it finds in an Access record. ownerOnlyProblem turns that record into a message, or an
 * empty string when the file is the user's alone. currentUser supplies the account that each entry
 * is compared against. The other three functions stand alone.
 */
#include "support/system.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <psapi.h>

namespace pentarix::test {

namespace {

// The account this process runs for.
std::unique_ptr<char[]> currentUser() {
    // The size is asked for first with an empty buffer. That call fails and only fills size; the
    // second call then fills a buffer of exactly that size. On any failure the result is null, and
    // accessOf treats a null result as not knowing the user.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // The buffer holds a TOKEN_USER followed by the SID it points to, so the SID read by sidOf
    // stays valid only while this buffer lives.
    auto buffer = std::make_unique<char[]>(size);
    const bool got = GetTokenInformation(token, TokenUser, buffer.get(), size, &size);
    CloseHandle(token);
    return got ? std::move(buffer) : nullptr;
}

// Reads the SID out of a buffer from currentUser; the caller must first check that the buffer is
// not null.
PSID sidOf(const std::unique_ptr<char[]>& user) {
    return reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid;
}

// What the access list of a file or folder says, as read through a handle of
// its own.
struct Access {
    // False when the handle or the security information could not be had; every other field then
    // keeps its default.
    bool read = false;
    // The number of entries in the list. It stays -1 when the list is absent, or when the list
    // exists but the current user is unknown.
    int entries = -1;
    // True only when the list has entries, each entry could be read, and every allowing entry
    // names the user or the local system.
    bool onlyTheUserAllowed = false;
    // Set by any allowing entry for the user that grants both generic read and generic write, or
    // generic all, or every bit of file all access.
    bool userMayReadAndWrite = false;
    std::string text; // the whole list as the system writes it, for a failure's message
};

Access accessOf(const QString& path) {
    Access access;
    const std::wstring name = QDir::toNativeSeparators(QDir::cleanPath(path)).toStdWString();
    // READ_CONTROL is the only right needed to read the security descriptor.
    // FILE_FLAG_BACKUP_SEMANTICS lets the same call open a folder as well as a file. The wide
    // sharing flags keep the open from failing while another handle holds the file.
    const HANDLE handle =
        CreateFileW(name.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // An unopenable path returns the defaults, and ownerOnlyProblem reports that the list cannot
    // be read.
    if (handle == INVALID_HANDLE_VALUE) return access;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // dacl points into descriptor, so the list is walked before descriptor is freed at the end.
    const DWORD got = GetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                      &dacl, nullptr, &descriptor);
    CloseHandle(handle);
    if (got != ERROR_SUCCESS) return access;
    access.read = true;
    LPSTR text = nullptr;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1,
                                                             DACL_SECURITY_INFORMATION, &text, nullptr)) {
        access.text = text;
        LocalFree(text);
    }
    const auto user = currentUser();
    // With no list, or with a list but no known user, entries stays -1 and onlyTheUserAllowed
    // stays false, so ownerOnlyProblem refuses both cases.
    if (dacl && user) {
        access.entries = dacl->AceCount;
        // Starts true only for a non-empty list, so an empty list never counts as owner-only; any
        // later entry can clear it.
        access.onlyTheUserAllowed = dacl->AceCount > 0;
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* entry = nullptr;
            // An entry that cannot be read may name anyone, so the list no longer counts as the
            // user's alone.
            if (!GetAce(dacl, i, &entry)) {
                access.onlyTheUserAllowed = false;
                continue;
            }
            const auto* header = static_cast<ACE_HEADER*>(entry);
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue; // a denial opens nothing
            const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            // The SID of an allowing entry begins at SidStart and runs on past the struct, so its
            // address is taken, not its value.
            PSID sid = const_cast<DWORD*>(&allowed->SidStart);
            if (!EqualSid(sid, sidOf(user))) {
                // The system itself is no other operator; Wine names it in every list.
                if (!IsWellKnownSid(sid, WinLocalSystemSid)) access.onlyTheUserAllowed = false;
                continue;
            }
            const ACCESS_MASK readWrite = FILE_GENERIC_READ | FILE_GENERIC_WRITE;
            // Every bit of both generic file masks must be present. An entry holding only
            // FILE_GENERIC_READ fails the first test, while one carrying GENERIC_ALL, or the whole
            // FILE_ALL_ACCESS mask, passes.
            if ((allowed->Mask & readWrite) == readWrite || (allowed->Mask & GENERIC_ALL) ||
                (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS)
                access.userMayReadAndWrite = true;
        }
    } else if (!dacl) {
        access.entries = -1; // no list at all: everyone may do everything
    }
    // Frees the descriptor and with it the list dacl pointed into; neither is used after this.
    LocalFree(descriptor);
    return access;
}

} // namespace

QString ownerOnlyProblem(const QString& path) {
    const Access access = accessOf(path);
    // Three refusals fold into one message with the list's text appended: no entries or no list at
    // all, an allowing entry for some other account, or no entry that lets the user read and
    // write.
    if (!access.read) return QStringLiteral("the access list cannot be read");
    if (access.entries < 1 || !access.onlyTheUserAllowed || !access.userMayReadAndWrite)
        return QStringLiteral("others may enter, or the operator may not: ") +
               QString::fromStdString(access.text);
    return QString();
}

bool makeHardLink(const QString& existing, const QString& secondName) {
    const std::wstring link = QDir::toNativeSeparators(secondName).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(existing).toStdWString();
    // CreateHardLinkW takes the new name first and the existing file second, the reverse of this
    // function's parameters; a nonzero result means the link was made.
    return CreateHardLinkW(link.c_str(), target.c_str(), nullptr) != 0;
}

bool libraryIsLoaded(const QString& stem) {
    // A fixed table of 1024 handles. needed reports the bytes the full list would take, and the
    // table is cut to whichever is smaller, so only the first 1024 modules are looked at.
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    if (!EnumProcessModules(GetCurrentProcess(), modules.data(),
                            static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed))
        return true; // unknown: said loaded, so that a check fails
    modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
    for (HMODULE module : modules) {
        wchar_t name[MAX_PATH] = {};
        // A module whose file name cannot be read is skipped rather than counted.
        if (GetModuleFileNameW(module, name, MAX_PATH) == 0) continue;
        // The file name is compared without case, so the stem "Qt6Pdf" matches a module file named
        // Qt6Pdf.dll.
        if (QFileInfo(QString::fromWCharArray(name)).fileName().startsWith(stem, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString writeThroughASecondOpening(const QString& path, const QByteArray& bytes) {
    // The long form, for names longer than the old limit of 260.
    const std::wstring name =
        L"\\\\?\\" + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The system's error number is written as a decimal in the message.
    if (file == INVALID_HANDLE_VALUE) return QStringLiteral("open: error %1").arg(GetLastError());
    QString problem;
    // The zeroed OVERLAPPED puts the lock's start at offset 0, so the lock covers bytes 0 to
    // size-1. With LOCKFILE_FAIL_IMMEDIATELY, a range already held makes the lock fail at once
    // instead of waiting.
    OVERLAPPED first{};
    DWORD written = 0;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                    static_cast<DWORD>(bytes.size()), 0, &first))
        problem = QStringLiteral("lock: error %1").arg(GetLastError());
    else if (!WriteFile(file, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
             written != static_cast<DWORD>(bytes.size()))
        problem = QStringLiteral("write: error %1").arg(GetLastError());
    // Closed on both outcomes; problem stays empty only when both the lock and the full write
    // succeeded.
    CloseHandle(file);
    return problem;
}

} // namespace pentarix::test
