#include "data/file_health.h"

#include "data/sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QScopeGuard>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace pentarix::file_health {

namespace {

// One key per file, however it was named.
QString keyOf(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<QString, Verdict> verdicts;
};

Registry& registry() {
    static Registry all;
    return all;
}

void record(const QString& key, Verdict verdict) {
    auto& all = registry();
    {
        const std::lock_guard lock(all.mutex);
        Verdict& known = all.verdicts[key];
        // Damage seen by any reader outlives a check that raced with it.
        if (known != Verdict::Damaged) known = verdict;
    }
    all.changed.notify_all();
}

} // namespace

Verdict verdict(const QString& path) {
    auto& all = registry();
    const std::lock_guard lock(all.mutex);
    const auto it = all.verdicts.find(keyOf(path));
    return it == all.verdicts.end() ? Verdict::Unchecked : it->second;
}

Verdict awaitVerdict(const QString& path) {
    const QString key = keyOf(path);
    auto& all = registry();
    std::unique_lock lock(all.mutex);
    all.changed.wait(lock, [&] {
        const auto it = all.verdicts.find(key);
        return it == all.verdicts.end() || it->second != Verdict::Checking;
    });
    const auto it = all.verdicts.find(key);
    return it == all.verdicts.end() ? Verdict::Unchecked : it->second;
}

void markDamaged(const QString& path) {
    record(keyOf(path), Verdict::Damaged);
}

void forget(const QString& path) {
    auto& all = registry();
    {
        const std::lock_guard lock(all.mutex);
        all.verdicts.erase(keyOf(path));
    }
    all.changed.notify_all();
}

QString damagedText() {
    return QStringLiteral("فایل بانک اطلاعاتی آسیب دیده است و تا بازیابی آن چیزی در آن نوشته "
                          "نمی‌شود.\n"
                          "آخرین نسخه پشتیبان سالم را بازیابی کنید.");
}

namespace {

// The engine's full check on the file: "ok" alone is sound. Interrupted is
// set when the check was stopped before its end.
Verdict check(const std::string& file, const std::function<void(sqlite3*)>& opened, bool& interrupted) {
    interrupted = false;
    try {
        auto connection = sql::Connection::openReadOnly(file);
        opened(connection.handle());
        const auto closing = qScopeGuard([&] { opened(nullptr); });
        sql::Statement check(connection, "PRAGMA integrity_check(1)");
        return check.step() && check.columnText(0) == "ok" ? Verdict::Sound : Verdict::Damaged;
    } catch (const sql::Error& e) {
        interrupted = e.primaryCode() == SQLITE_INTERRUPT;
        const int primary = e.primaryCode();
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Verdict::Damaged : Verdict::Unchecked;
    }
}

} // namespace

Verdict checkNow(const QString& path) {
    bool interrupted = false;
    const Verdict found = check(
        sql::fileName(path), [](sqlite3*) {}, interrupted);
    if (found != Verdict::Unchecked) record(keyOf(path), found);
    return verdict(path);
}

// What the check's thread and its owner share: the connection, so that the
// owner can interrupt the check, under a lock that keeps it open meanwhile.
struct IntegrityCheck::Run {
    std::mutex mutex;
    sqlite3* connection = nullptr;
    bool stopped = false;
    std::thread thread;
};

IntegrityCheck::IntegrityCheck(const QString& path, QObject* parent)
    : QObject(parent), path_(path), run_(std::make_shared<Run>()) {
    const QString key = keyOf(path);
    record(key, Verdict::Checking);
    run_->thread = std::thread([run = run_, key, file = sql::fileName(path), self = this] {
        bool interrupted = false;
        const Verdict found = check(
            file,
            [&run](sqlite3* connection) {
                const std::lock_guard lock(run->mutex);
                run->connection = connection;
                if (connection && run->stopped) sqlite3_interrupt(connection);
            },
            interrupted);
        if (interrupted) return;
        // A file that could not be read is left to the windows, which say why.
        record(key, found == Verdict::Unchecked ? Verdict::Unchecked : found);
        const bool sound = found != Verdict::Damaged;
        // The owner joins this thread before it goes, so it is still there.
        QMetaObject::invokeMethod(
            self, [self, sound] { Q_EMIT self->finished(sound); }, Qt::QueuedConnection);
    });
}

IntegrityCheck::~IntegrityCheck() {
    {
        const std::lock_guard lock(run_->mutex);
        run_->stopped = true;
        if (run_->connection) sqlite3_interrupt(run_->connection);
    }
    if (run_->thread.joinable()) run_->thread.join();
    // A check stopped midway knows nothing: the file is as unchecked as before.
    auto& all = registry();
    {
        const std::lock_guard lock(all.mutex);
        if (const auto it = all.verdicts.find(keyOf(path_));
            it != all.verdicts.end() && it->second == Verdict::Checking)
            all.verdicts.erase(it);
    }
    all.changed.notify_all();
}

} // namespace pentarix::file_health
