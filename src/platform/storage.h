#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where an account's data lives and what kind of disk holds it. Each
// system has its own implementation (posix/storage.cpp,
// windows/storage.cpp), chosen by the build.
namespace pentarix::platform {

// The folder an installed program keeps this account's data in when none is
// named: $XDG_DATA_HOME/pentarix (else ~/.local/share/pentarix) on POSIX
// systems, the account's local application data folder\Pentarix on Windows.
QString defaultDataFolder(const QProcessEnvironment& environment);

// Whether the file or folder lies on a network drive or share, where the
// database engine's file locks cannot be trusted. A path that is not there
// yet is judged by the nearest folder above it that is.
bool onNetworkStorage(const QString& path);

// Whether the path, as Windows reads it, names a share on another computer
// (\\server\share\..., or the same written with forward slashes or behind
// the \\?\UNC\ prefix). Windows' own check uses it; on other systems such a
// path is an ordinary local one.
bool namesWindowsShare(const QString& path);

// Whether shared files are given to an account's folder as links to the
// installed files; where an account may not make links (Windows), they are
// copied instead.
bool sharesFilesByLinks();

} // namespace pentarix::platform
