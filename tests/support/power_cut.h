#pragma once

#include <QString>
#include <QStringList>

namespace pentarix::test {

// A model of a power cut for the files a test makes under one folder.
//
// While a PowerCut lives, the file-system calls of this process (by any
// thread, from any library that calls the C library by name) that touch that
// folder are recorded: files made, written and forced, folders made and
// forced, names renamed, linked and removed. A power cut keeps only what was
// forced: the bytes of a file once the file was forced after them, and a
// change of a folder's names (a file made, renamed in or out, removed, a
// folder made) once that folder was forced after it.
class PowerCut {
public:
    explicit PowerCut(const QString& root);
    ~PowerCut();
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // Stops recording; what was recorded stays to be asked about.
    void stop();

    // What a power cut now would lose of the file that path names now: empty
    // when it would be found whole under that name, else why not.
    QString lostAtACut(const QString& path) const;

    // The calls recorded, one per line, for a failure's message.
    QStringList calls() const;
};

} // namespace pentarix::test
