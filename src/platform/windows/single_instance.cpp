#include "platform/single_instance.h"

#include "platform/windows/native.h"

#include <QDir>
#include <QThread>

#include <map>

// The lock is a lock on the bytes of the lock file (LockFileEx), which the
// system drops when its owner ends in any way, so a crashed or killed copy
// leaves nothing stale.
namespace pentarix::platform {

namespace {

enum class Lock { Taken, Held, Unusable };

Lock lockExclusively(HANDLE handle) {
    // A copy that is just starting may hold the lock for a moment; a running
    // one holds it for good.
    for (int attempt = 0;; ++attempt) {
        OVERLAPPED whole{};
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                         &whole))
            return Lock::Taken;
        if (::GetLastError() != ERROR_LOCK_VIOLATION) return Lock::Unusable;
        if (attempt == 9) return Lock::Held;
        QThread::msleep(10);
    }
}

// Held for the life of the process; closing the handle would drop the lock.
// A copy that ends removes the file while it still holds the lock, as on
// other systems, so that an ended copy leaves nothing behind.
struct HeldLock {
    HANDLE handle;
    explicit HeldLock(HANDLE h) : handle(h) {}
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() {
        FILE_DISPOSITION_INFO gone{};
        gone.DeleteFile = TRUE;
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &gone, sizeof gone);
        ::CloseHandle(handle);
    }
};

// Whether the file open on handle is on its way out: a copy that ended
// removed it, and a lock on it keeps nobody out.
bool removedMeanwhile(HANDLE handle) {
    FILE_STANDARD_INFO info{};
    return ::GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info) && info.DeletePending;
}

} // namespace

bool anotherCopyIsRunning() {
    static std::map<QString, HeldLock> held;
    const QString path = instanceLockPath(QDir::currentPath());
    if (held.count(path)) return false;
    for (int round = 0; round < 5; ++round) {
        const HANDLE handle =
            ::CreateFileW(windows::widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            // A file being removed by a copy that ends cannot be opened for
            // a moment.
            if (::GetLastError() == ERROR_ACCESS_DENIED) {
                QThread::msleep(10);
                continue;
            }
            // A lock file that cannot be used at all does not keep the operator out.
            return false;
        }
        const Lock lock = lockExclusively(handle);
        if (lock == Lock::Taken && !removedMeanwhile(handle)) {
            held.try_emplace(path, handle);
            return false;
        }
        ::CloseHandle(handle);
        if (lock == Lock::Held) return true;
        if (lock == Lock::Unusable) return false;
    }
    return false;
}

} // namespace pentarix::platform
