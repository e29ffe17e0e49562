#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The launcher of the installed program. The program works in an application
// folder of its own (its database under Pentarix/, Back/, and by their bare
// names the skins and the booklet); an installation keeps the operator's
// folder under the user's data folder and the delivered files under the
// installation prefix. The launcher makes the folder ready and starts the
// program in it; the program itself never creates the database.
namespace pentarix::launcher {

// The installed program and the files every operator shares, found from the
// launcher's own place (<prefix>/bin), so that an installation can move.
struct Installation {
    QString program;      // <prefix>/libexec/pentarix/pentarix
    QString sharedFolder; // <prefix>/share/pentarix
};
Installation installationBeside(const QString& launcherFolder);
// The folder the running launcher lies in.
QString runningLauncherFolder();

// The launcher's own options for --help, one a line.
QString usage();

// What the launcher is asked to do.
struct Request {
    QString folder;               // the application folder, absolute
    QStringList programArguments; // handed to the program unchanged
    QString refusal;              // what the operator reads when the command line cannot be followed
};
// The folder is "--folder DIR" (or "--folder=DIR"), else $PENTARIX_FOLDER,
// else the system's data folder of the account (platform::defaultDataFolder).
Request readRequest(const QStringList& arguments, const QProcessEnvironment& environment);

// Makes the application folder ready: the folder, Pentarix/ and Back/ (made
// readable by their owner only), the delivered database copied to
// Pentarix/Pentarix.mdb when there is none there (readable by its owner
// only; an existing database is never touched), and a link to each shared
// file (skins, booklet) unless the folder holds a file of that name of its
// own (a copy where the account may not make links). Returns the empty text when the folder is ready, otherwise what the
// operator reads.
QString prepareApplicationFolder(const QString& folder, const QString& sharedFolder);

// Starts the program in place of the launcher with the folder as its working
// folder. Returns only when that failed, with what the operator reads.
QString startProgram(const QString& program, const QString& folder, const QStringList& arguments);

} // namespace pentarix::launcher
