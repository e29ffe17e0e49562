#pragma once

#include <QString>

class QWidget;

namespace pentarix::platform {

struct FileDialogRequest;

// Qt's own file dialog, the same on every desktop, in Persian throughout and
// sized so that its columns show their headers and contents whole. Returns
// the chosen path, or the empty text when cancelled.
QString showFileDialog(QWidget* owner, const FileDialogRequest& request, bool save);

// The folder proposed for a file the operator saves (a report's PDF, an
// export): the user's documents folder. An account that has none yet gets it
// made, since a dialog asked to open a missing folder opens the working
// folder instead, the program's hidden data folder; the home folder when it
// cannot be made.
QString documentsFolder();

} // namespace pentarix::platform
