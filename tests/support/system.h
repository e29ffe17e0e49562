#pragma once

#include <QByteArray>
#include <QString>

// What the tests ask of the system beyond the program's own platform layer;
// each system has its own implementation (posix/system.cpp,
// windows/system.cpp), chosen by the build.
namespace pentarix::test {

// Gives an existing file a second name on the same disk (a hard link).
// Whether it worked.
bool makeHardLink(const QString& existing, const QString& secondName);

// Why the file is not its owner's alone (readable and writable by the
// operator's account, by no other); empty when it is.
QString ownerOnlyProblem(const QString& path);

// Whether a shared library whose file name starts with stem ("libQt6Pdf",
// "Qt6Pdf") is loaded in this process.
bool libraryIsLoaded(const QString& stem);

// Opens the file by its name a second time, as a library writing it does,
// takes a lock on its first `size` bytes through that opening and writes
// them there; empty when that worked, else what refused it. Windows refuses
// a write into bytes another opening holds locked; Wine lets such a write
// through but refuses the lock, so the lock is asked for first.
QString writeThroughASecondOpening(const QString& path, const QByteArray& bytes);

} // namespace pentarix::test
