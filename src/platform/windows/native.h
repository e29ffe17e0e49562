#pragma once

// What the Windows implementations of the platform layer share: wide paths,
// the C library's descriptors over the system's handles, and the system's
// error codes as errno's numbers.

#include <QString>

#include <string>

#include <windows.h>

namespace pentarix::platform::windows {

// The path as Windows takes it: wide characters, backslashes, absolute, and
// with the prefix that lifts the limit of 260 characters.
std::wstring widePath(const QString& path);

// The errno number that stands for a Windows error code.
int errorNumberOf(DWORD error);
// The same for the calling thread's last error, set into errno too.
int lastError();

// The handle under a C library descriptor; INVALID_HANDLE_VALUE when none.
HANDLE handleOf(int fd);
// A descriptor that owns the handle (closing it closes the handle), or -1
// with errno set, the handle then closed.
int descriptorOf(HANDLE handle, int flags);

// Which file a handle reaches: the volume and the file's number on it.
struct Identity {
    DWORD volume = 0;
    ULONGLONG number = 0;
    bool folder = false;
    bool operator==(const Identity& other) const { return volume == other.volume && number == other.number; }
};
bool identityOfHandle(HANDLE handle, Identity& identity);

// Access granted to the operator's account alone, for new files and
// folders; nullptr when the system would not make one.
SECURITY_ATTRIBUTES* ownerOnlyAttributes();

} // namespace pentarix::platform::windows
