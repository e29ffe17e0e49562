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

} // namespace

bool anotherCopyIsRunning() {
    // Held for the life of the process; closing the handle would drop the lock.
    static std::map<QString, HANDLE> held;
    const QString path = instanceLockPath(QDir::currentPath());
    if (held.count(path)) return false;
    const HANDLE handle = ::CreateFileW(windows::widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A lock file that cannot be used at all does not keep the operator out.
    if (handle == INVALID_HANDLE_VALUE) return false;
    const Lock lock = lockExclusively(handle);
    if (lock == Lock::Taken) {
        held.emplace(path, handle);
        return false;
    }
    ::CloseHandle(handle);
    return lock == Lock::Held;
}

} // namespace pentarix::platform
