#pragma once

#include <QString>

// The system's refusals of a file or folder as the operator reads them: in
// Persian, whatever the refusal, with no text of the system's own.
namespace pentarix::platform {

// The cause, for an error number as errno gives it.
QString fileErrorText(int error);

// The cause and, on the next line, the path it concerns, kept left to right
// inside the Persian text.
QString fileErrorText(int error, const QString& path);

} // namespace pentarix::platform
