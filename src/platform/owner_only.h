#pragma once

#include <QString>
#include <QStringList>

// Examinees' records are health data. Every file the program makes that holds
// them is readable and writable by its owner alone, and every folder it makes
// for them is closed to everyone else, whatever the process's umask.
namespace pentarix::platform {

// Makes a new file for writing, owner-only from its first byte. Fails when the
// name is taken (EEXIST) or is a link. The descriptor, or -1 with errno set.
int createOwnerOnlyFile(const QString& path);

// Gives an open file the owner-only mode; 0 or what went wrong.
int makeOwnerOnly(int fd);

// Gives the file at path, not followed if a link, the owner-only mode; 0 or
// what went wrong.
int makeOwnerOnly(const QString& path);

// Makes the folder owner-only when it is missing, and closes it to others
// when it is there and this user owns it. False when no folder is there.
bool makeOwnerOnlyFolder(const QString& path);

// The database file, its rollback journal and the folder it lies in, checked
// for what other users of the computer can read or write.
struct RecordsExposure {
    QStringList closed; // made owner-only now
    QStringList open;   // others can reach them, and this user cannot close them
};

// Closes the database file, its journal (when one is there) and its folder to
// other users where this user owns them; so too the folders that hold those
// (the application folder), and the folders of backups with the backups in
// them. Names those it cannot close. Never touches what is owned by someone
// else, nor what a link leads to in a backup folder.
RecordsExposure closeRecordsToOthers(const QString& databasePath, const QStringList& holdingFolders = {},
                                     const QStringList& backupFolders = {});

} // namespace pentarix::platform
