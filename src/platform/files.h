#pragma once

#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdint>

// Plain work on files and folders, the same on every system: each system has
// its own implementation (posix/files.cpp, windows/files.cpp), chosen by the
// build. Descriptors are the C library's, which every system has; errors are
// the error numbers errno gives (0: none), so that file_errors.h tells each
// one in Persian whatever the system.
namespace pentarix::platform {

// The account used up its share of the disk. A system without quotas has no
// number for it; the value then stands for its own quota errors, which its
// implementation maps here.
#ifdef EDQUOT
inline constexpr int kOverQuota = EDQUOT;
#else
inline constexpr int kOverQuota = 10001;
#endif

// What a name or an open file is.
struct FileStatus {
    int error = 0; // ENOENT when nothing is there
    bool regular = false;
    bool folder = false;
    bool link = false; // only from linkStatusOf(): the name is a link
    std::int64_t size = 0;
};

// Follows links.
FileStatus statusOf(const QString& path);
// The name itself, a link not followed.
FileStatus linkStatusOf(const QString& path);
FileStatus statusOf(int fd);

// Opens a file for reading; the descriptor, or -1 with errno set.
int openForReading(const QString& path);

// The outcome of a read: how many bytes came (0 at the end of the file), or
// what went wrong.
struct Transfer {
    std::size_t bytes = 0;
    int error = 0;
};

// Reads what is there, up to size bytes, going on when interrupted.
Transfer readSome(int fd, void* into, std::size_t size);
// Reads up to size bytes from the given place, without moving the file's
// position.
Transfer readAt(int fd, void* into, std::size_t size, std::int64_t offset);
// Writes every byte, going on when interrupted or when only part was taken;
// 0, or what went wrong (ENOSPC when the system takes nothing and says
// nothing).
int writeAll(int fd, const void* from, std::size_t size);

// Closes a descriptor; 0, or the error a late write reports on closing.
int closeDescriptor(int fd);

// Removes a name (a link itself, never what it leads to), without forcing
// its folder: for what nobody was told is saved. 0 also when nothing was
// there.
int removeName(const QString& path);

// Whether this process may make and remove files in the folder: 0, or why
// not.
int mayWriteInto(const QString& folder);

// Takes an exclusive lock on a folder for the life of the descriptor it
// returns, waiting while another process holds it; -1 with errno set when
// the folder cannot be opened or locked.
int lockFolder(const QString& folder);

// Where a link leads, as written in it; empty when the name is no link.
QString linkTarget(const QString& link);
// Makes a link to target under the name link; 0, or what went wrong (EEXIST
// when the name is taken).
int makeLink(const QString& target, const QString& link);
// Gives a file or link the name to, replacing what was there, in one step;
// 0, or what went wrong.
int renameOver(const QString& from, const QString& to);

} // namespace pentarix::platform
