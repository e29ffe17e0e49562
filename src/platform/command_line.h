#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program and its launcher do with their command line before they
// open a window: --help and --version answer anywhere, a terminal without a
// display included, and a start without a graphical session says so.
namespace pentarix::platform {

// The arguments after the program's name, as the system handed them over.
QStringList commandLineArguments(int argc, char* argv[]);

// Whether a window can be shown: a display to connect to, or a platform
// named for Qt (offscreen, for tests).
bool graphicalSessionAvailable(const QStringList& arguments);

// The answer to --help or --version, when one of them is asked for before
// any other option; empty otherwise. `usage` lists the options, one a line.
QString earlyAnswer(const QStringList& arguments, const QString& usage);

// The one line a start without a graphical session gives, with status 1.
QString noGraphicalSessionText();

// Writes text and a line break to the standard output or error.
void printLine(const QString& text, bool toErrorOutput);

// What comes before any window: --help and --version are answered (status
// 0), a start without a graphical session is told (status 1); nothing when
// the start goes on.
std::optional<int> answerBeforeAnyWindow(const QStringList& arguments, const QString& usage);

} // namespace pentarix::platform
