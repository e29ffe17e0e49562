#pragma once

class QApplication;

namespace pentarix {

// Sets the application up for Persian, right to left.
void prepareApplication(QApplication& app);

// Checks the database file and shows the main window. Returns false after
// telling the operator why the program cannot start. Records that other users
// of the computer can reach are closed to them, or named once; the start goes
// on either way.
bool startApplication();

// Once the event loop has returned: the program's last work (as when it is
// ended from a window), keeping what the next session would otherwise read
// again (the profile's figures of a large clinic take seconds to read).
void finishApplication();

} // namespace pentarix
