#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Whether a database file is known to be damaged. A damaged file takes no
// more writes, and no copy of it is called a backup: what can still be read
// stays readable, and nothing more is put at risk. The verdict comes from a
// full check of the file, run beside the windows at start, and from every
// failure in which the engine reports damage.
namespace pentarix::file_health {

enum class Verdict { Unchecked, Checking, Sound, Damaged };

// The verdict on the file at path, as known now.
Verdict verdict(const QString& path);

// Waits for a check of the file that is under way; the verdict then.
Verdict awaitVerdict(const QString& path);

// Records that the engine found the file damaged (any thread).
void markDamaged(const QString& path);

// Forgets what is known of the file: for a file replaced as a whole.
void forget(const QString& path);

// Reads every page of the file with the engine's own check, on a connection
// of its own, and records the verdict: Sound or Damaged, or Unchecked when the
// file could not be read for another cause (missing, locked, not allowed).
Verdict checkNow(const QString& path);

// The operator's words for a damaged file: what is wrong and what to do.
QString damagedText();

// Checks the file on a thread of its own, so that the windows go on while a
// large file is read; the verdict is recorded for the file, and `finished`
// arrives on the thread that made the check. Destroying the check before it
// ends stops it and leaves the file unchecked.
class IntegrityCheck : public QObject {
    Q_OBJECT
public:
    explicit IntegrityCheck(const QString& path, QObject* parent = nullptr);
    ~IntegrityCheck() override;

    const QString& path() const noexcept { return path_; }

Q_SIGNALS:
    void finished(bool sound);

private:
    struct Run;
    QString path_;
    std::shared_ptr<Run> run_;
};

} // namespace pentarix::file_health
