#pragma once

#include <QString>

namespace pentarix {

// Left-to-right text inside a Persian line (an option, an engine's English
// words, a number with its minus sign) keeps its own reading order: it is
// isolated (LRI … PDI), and word joiners after its hyphens keep word wrap
// from cutting it there ("--" at the end of one line, "folder" at the start
// of the next no longer reads as an option). A right-to-left mark
// before it makes a line that begins with it a right-to-left line, aligned as
// the Persian lines around it; inside a Persian sentence it changes nothing.
QString leftToRight(const QString& text);

// A file or folder on a line of its own, as the operator reads it: absolute,
// with the system's own separators, isolated as above; a path longer than
// the line may wrap at its separators.
QString shownPath(const QString& path);

} // namespace pentarix
