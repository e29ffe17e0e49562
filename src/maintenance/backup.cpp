#include "maintenance/backup.h"
#include "platform/descriptor.h"
#include "data/left_to_right.h"

#include "data/data_error.h"
#include "data/data_store.h"
#include "maintenance/frmbackup_texts.h"
#include "platform/durable_file.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace pentarix {

namespace {

QString describe(int error, const QString& path) {
    return platform::fileErrorText(error, path);
}

// Paths are Latin text inside Persian sentences: isolated, they keep their order.
QString shown(const QString& path) { return shownPath(path); }

QString notABackup(const QString& path) {
    return QStringLiteral("این فایل نسخهٔ پشتیبان این برنامه نیست:\n%1").arg(shown(path));
}

QString damagedBackup(const QString& path) {
    return QStringLiteral("فایل نسخهٔ پشتیبان ناقص یا آسیب‌دیده است:\n%1")
        .arg(shown(path));
}

using platform::Descriptor;

// What went wrong, and on which side of the copy.
struct Failure {
    int error;
    bool onSource;
};

// The two ends of a copy, each with a buffer: the copy moves 4048 bytes at a
// time, the disk sees fewer, larger requests, each short enough not to hold
// up the window's events.
class ChunkMover {
public:
    ChunkMover(int in, int out) : in_(in), out_(out), read_(new char[kBuffer]), written_(new char[kBuffer]) {}

    // Moves the next n bytes of the source to the end of the target.
    std::optional<Failure> move(std::size_t n) {
        while (n > 0) {
            if (readPos_ == readLen_) {
                if (auto failure = refill()) return failure;
            }
            const std::size_t take = std::min({n, readLen_ - readPos_, kBuffer - writeLen_});
            std::memcpy(written_.get() + writeLen_, read_.get() + readPos_, take);
            readPos_ += take;
            writeLen_ += take;
            n -= take;
            if (writeLen_ == kBuffer) {
                if (auto failure = drain()) return failure;
            }
        }
        return std::nullopt;
    }

    std::optional<Failure> drain() {
        if (const int error = platform::writeAll(out_, written_.get(), writeLen_)) return Failure{error, false};
        writeLen_ = 0;
        return std::nullopt;
    }

private:
    static constexpr std::size_t kBuffer = std::size_t{256} << 10;

    std::optional<Failure> refill() {
        const platform::Transfer got = platform::readSome(in_, read_.get(), kBuffer);
        if (got.error != 0) return Failure{got.error, true};
        // A source that shrank under the copy would leave a short copy.
        if (got.bytes == 0) return Failure{EIO, true};
        readLen_ = got.bytes;
        readPos_ = 0;
        return std::nullopt;
    }

    int in_;
    int out_;
    std::unique_ptr<char[]> read_;
    std::unique_ptr<char[]> written_;
    std::size_t readLen_ = 0;
    std::size_t readPos_ = 0;
    std::size_t writeLen_ = 0;
};

// Window events run between chunks whenever this much time has passed since
// they last ran: often enough for the window to stay live, rarely enough that
// the copy keeps the pace of a plain file copy.
constexpr qint64 kEventSliceMs = 4;

quint32 bigEndian32(const unsigned char* bytes) {
    return (quint32{bytes[0]} << 24) | (quint32{bytes[1]} << 16) | (quint32{bytes[2]} << 8) |
           quint32{bytes[3]};
}

} // namespace

QString partialCopyPath(const QString& target) {
    return platform::PartialFile::partialPathOf(target);
}

void removeLeftoverCopies(const QString& folder) {
    const QDir dir(folder);
    const auto names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // What cannot be removed stays; the next copy to its target tries again.
        if (platform::PartialFile::isPartialName(name)) platform::removeLeftoverPartial(dir.filePath(name));
    }
}

void removeOwnLeftoverCopies() {
    removeLeftoverCopies(QFileInfo(DataStore::defaultPath()).absolutePath());
    removeLeftoverCopies(QDir::current().absoluteFilePath(frmbackup_texts::kBackFolder));
}

QString copyFailureText(const QString& description, CopyKind kind) {
    QString text = frmbackup_texts::kCopyFailed + QLatin1Char('\n');
    if (kind == CopyKind::Restore) text += frmbackup_texts::kRestoreNotDone + QLatin1Char('\n');
    return text + description;
}

CopyOutcome copyInChunks(const QString& source, const QString& target,
                         const std::function<void()>& betweenChunks,
                         const std::function<void()>& whileFlushing) {
    const auto failed = [](int error, const QString& path) {
        return CopyOutcome{false, describe(error, path)};
    };

    Descriptor in(platform::openForReading(source));
    if (!in.valid()) return failed(errno, source);
    const platform::FileStatus sourceInfo = platform::statusOf(in.get());
    if (sourceInfo.error != 0) return failed(sourceInfo.error, source);
    if (sourceInfo.folder) return failed(EISDIR, source);
    if (!sourceInfo.regular) return failed(EINVAL, source);

    const platform::FileStatus targetInfo = platform::statusOf(target);
    if (targetInfo.error == 0 && targetInfo.folder) return failed(EISDIR, target);

    // A copy killed midway onto this target left its partial file behind;
    // preparing the partial file clears it.
    platform::PartialFile partial(target);
    if (!partial.prepare()) return failed(partial.error(), target);
    // Whatever goes wrong from here, the target is untouched and the partial
    // file goes away with `partial`.
    const auto failedOn = [&](const Failure& failure) {
        return failed(failure.error, failure.onSource ? source : target);
    };

    ChunkMover mover(in.get(), partial.descriptor());
    const qint64 length = sourceInfo.size;
    qint64 chunk = kCopyChunkSize;
    for (qint64 position = 0; position < length; position += chunk) {
        if (betweenChunks) betweenChunks();
        if (length - position < chunk) chunk = length - position;
        if (const auto failure = mover.move(static_cast<std::size_t>(chunk))) return failedOn(*failure);
    }
    if (const auto failure = mover.drain()) return failedOn(*failure);
    in.close();

    // The program's own connections to the target (the database, in a
    // restore) let go of it while it is replaced, as some systems require,
    // and open again after, onto the restored file or, when the replace
    // failed, the one still there.
    const sql::FileReleased released(target);
    // A journal left beside the old file would be rolled into the new one:
    // its removal is on disk before the new file takes the name.
    const QString journal = target + QStringLiteral("-journal");
    if (const int error = platform::removeDurably(journal)) return failed(error, journal);
    // The lock on the partial file stays until the copy is in place.
    if (!partial.commit(whileFlushing)) return failed(partial.error(), target);
    return CopyOutcome{true, QString()};
}

int CopyFileInChunks(const QString& source, const QString& target, QWidget* owner, CopyKind kind) {
    // Events run before the first chunk, then whenever a slice has passed.
    QElapsedTimer sinceEvents;
    const auto letEventsRun = [&sinceEvents] {
        if (sinceEvents.isValid() && sinceEvents.elapsed() < kEventSliceMs) return;
        QCoreApplication::processEvents();
        sinceEvents.start();
    };
    const CopyOutcome outcome = copyInChunks(source, target, letEventsRun, letEventsRun);
    if (outcome.ok) return 1;
    platform::modal().messageBox(owner, copyFailureText(outcome.description, kind), QString(),
                                 platform::style::kIconCritical | platform::style::kRightToLeftReading);
    return 0;
}

std::optional<QString> restoreSourceProblem(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return describe(ENOENT, path);
    if (info.isDir()) return describe(EISDIR, path);
    Descriptor file(platform::openForReading(path));
    if (!file.valid()) return describe(errno, path);
    const platform::FileStatus fileInfo = platform::statusOf(file.get());
    if (fileInfo.error != 0) return describe(fileInfo.error, path);
    std::array<unsigned char, 100> bytes{};
    const platform::Transfer read = platform::readAt(file.get(), bytes.data(), bytes.size(), 0);
    if (read.error != 0) return describe(read.error, path);
    const std::size_t got = read.bytes;
    file.close();
    const qint64 size = fileInfo.size;
    if (size == 0)
        return QStringLiteral("این فایل خالی است و نسخهٔ پشتیبان این برنامه نیست:\n%1").arg(shown(path));

    // The file header: the magic text, the rollback-journal format (a file
    // in write-ahead-log form is not one of ours), the page size and count.
    static constexpr char kMagic[] = "SQLite format 3";
    if (got < 100 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return notABackup(path);
    if (bytes[18] != 1 || bytes[19] != 1) return notABackup(path);
    const qint64 pageSize = (bytes[16] == 0 && bytes[17] == 1) ? 65536 : (qint64{bytes[16]} << 8 | bytes[17]);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return notABackup(path);
    const quint32 pageCount = bigEndian32(bytes.data() + 28);
    const bool pageCountValid =
        pageCount != 0 && bigEndian32(bytes.data() + 24) == bigEndian32(bytes.data() + 92);
    if (size % pageSize != 0 || (pageCountValid && size != qint64{pageCount} * pageSize))
        return damagedBackup(path);

    try {
        DataStore::verify(path);
    } catch (const DataError& e) {
        return e.description();
    }
    try {
        auto connection = sql::Connection::open(sql::fileName(path));
        sql::Statement check(connection, "PRAGMA integrity_check");
        if (!check.step() || check.columnText(0) != "ok") return damagedBackup(path);
    } catch (const sql::Error&) {
        return damagedBackup(path);
    }
    return std::nullopt;
}

DatabaseQuiet::DatabaseQuiet(const QString& path) {
    if (!QFileInfo(path).isFile()) return;
    try {
        connection_ = sql::Connection::open(sql::fileName(path));
        connection_.exec("BEGIN");
        // The first read takes the shared lock; it stays until the end of the
        // transaction, and no writer can commit while it is held.
        sql::Statement read(connection_, "SELECT count(*) FROM sqlite_master");
        read.step();
    } catch (const sql::Error& e) {
        if (e.primaryCode() == SQLITE_BUSY || e.primaryCode() == SQLITE_LOCKED)
            problem_ = describe(EBUSY, path);
        connection_.close();
    }
}

DatabaseQuiet::~DatabaseQuiet() {
    if (!connection_.isOpen()) return;
    try {
        connection_.exec("COMMIT");
    } catch (const sql::Error&) {
        // Closing the connection ends the read transaction all the same.
    }
}

} // namespace pentarix
