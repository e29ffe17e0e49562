#pragma once

#include <QString>
#include <QStringList>

// The launcher's work on its own process, the same on every system: each
// system has its own implementation (posix/process.cpp,
// windows/process.cpp), chosen by the build. Errors are errno's numbers.
namespace pentarix::platform {

// Makes the folder this process's working folder; 0, or what went wrong.
int enterFolder(const QString& folder);

// Runs the program with the arguments in place of this process, in its
// working folder. Returns only when the program could not be started, with
// what went wrong.
int replaceProcess(const QString& program, const QStringList& arguments);

// The full path of the program this process runs, links resolved; empty when
// the system does not tell.
QString runningProgramPath();

} // namespace pentarix::platform
