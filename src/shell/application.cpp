#include "shell/application.h"

#include "data/data_error.h"
#include "data/data_store.h"
#include "data/file_health.h"
#include "data/left_to_right.h"
#include "data/sqlite.h"
#include "maintenance/backup.h"
#include "maintenance/frmbackup_texts.h"
#include "platform/fonts.h"
#include "platform/handlers.h"
#include "platform/modal.h"
#include "platform/owner_only.h"
#include "platform/storage.h"
#include "figures/clinic_figures.h"
#include "scoring/kept_figures.h"
#include "shell/application_texts.h"
#include "shell/frm1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <optional>

namespace pentarix {

namespace {

namespace texts = application_texts;

QString shown(const QString& path) { return shownPath(path); }

QString causeOf(const sql::Error& error, const QString& path) {
    switch (error.primaryCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return texts::kLocked;
    case SQLITE_CORRUPT:
        return texts::kDamaged;
    case SQLITE_NOTADB:
        return texts::kNotADatabase;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return texts::kNoPermission;
    case SQLITE_CANTOPEN:
        if (!QFileInfo(path).isReadable()) return texts::kNoPermission;
        return texts::kOtherCause;
    default:
        return texts::kOtherCause;
    }
}

// Reads the file's schema as every view will, so that a file the engine
// refuses (held locked by another program past the busy wait, damaged, not a
// database, not readable) is told by its cause in Persian; the engine's own
// words follow, isolated left to right. Nothing when the engine reads it.
std::optional<QString> engineRefusal(const QString& path) {
    // A missing file is named by the check that follows.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    try {
        const auto connection = sql::Connection::open(sql::fileName(path));
        sql::Statement read(connection, "SELECT count(*) FROM sqlite_master");
        read.step();
    } catch (const sql::Error& e) {
        return texts::kUnusable.arg(shown(path)) + QLatin1Char('\n') + causeOf(e, path) + QLatin1Char('\n') +
               leftToRight(QString::fromLocal8Bit(e.what()));
    }
    return std::nullopt;
}

// What went wrong after the engine first read the file: the check of the
// tables or the main window's views.
QString startFailureText(const QString& path, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const DataError& e) {
        // The check's own text of an engine failure is the engine's English:
        // a lock or damage that came after the first read is named by reading
        // again.
        if (e.kind() == DataError::Kind::Unusable) {
            if (auto refusal = engineRefusal(path)) return *refusal;
        }
        if (e.description().contains(shown(path))) return e.description();
        return texts::kUnusable.arg(shown(path)) + QLatin1Char('\n') + e.description();
    } catch (...) {
        return texts::kUnusable.arg(shown(path)) + QLatin1Char('\n') + failureText(std::current_exception());
    }
}

// Names, in one message over owner, the record files and folders that other
// users can reach and this user cannot close to them; nothing when none.
void tellRecordsOpenToOthers(const QStringList& open, QWidget* owner) {
    if (open.isEmpty()) return;
    QStringList lines;
    for (const QString& path : open) lines << shown(path);
    platform::modal().messageBox(owner, texts::kRecordsOpenToOthers.arg(lines.join(QLatin1Char('\n'))), QString(),
                                 platform::style::kIconExclamation | platform::style::kRightToLeftReading);
}

// Names the database once, over owner, when it lies on a network drive or
// share; the operator goes on working.
void tellDatabaseOnNetwork(const QString& path, QWidget* owner) {
    if (!platform::onNetworkStorage(path)) return;
    platform::modal().messageBox(owner, texts::kDatabaseOnNetwork.arg(shown(path)), QString(),
                                 platform::style::kIconExclamation | platform::style::kRightToLeftReading);
}

// Checks every page of the database beside the windows: a large file takes
// seconds, and the main window does not wait for it. Writes wait for the
// verdict; a damaged file is told once, over the main window.
void checkDatabaseBesideTheWindows(const QString& path) {
    auto* check = new file_health::IntegrityCheck(path, qApp);
    QObject::connect(check, &file_health::IntegrityCheck::finished, check, [check](bool sound) {
        check->deleteLater();
        if (sound) {
            // The profile's figures take seconds to read from a large file:
            // read ahead, between window events, once the check is done. Work
            // ahead of need: a file that cannot be opened now is told when
            // the operator next uses it.
            try {
                if (isLoaded<Frm1>()) profile::readFiguresAhead(&form<Frm1>(), DataStore::of(check->path()));
            } catch (...) {
            }
            return;
        }
        Frm1* main = isLoaded<Frm1>() ? &form<Frm1>() : nullptr;
        platform::modal().messageBox(main, texts::kDamagedAtStart.arg(shown(check->path())), QString(),
                                     platform::style::kIconCritical | platform::style::kRightToLeftReading);
    });
}

} // namespace

void prepareApplication(QApplication& app) {
    // Before the warm-up reads the font list, so that it holds them.
    fonts::loadShippedFonts(fonts::shippedFontsFolder());
    fonts::startWarmup();
    // The desktop knows the program by this name (its window class). No
    // display name is set: Qt would append it to every window title, and the
    // windows and boxes carry exactly their own titles.
    QApplication::setApplicationName(QStringLiteral("pentarix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("pentarix"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setFont(fonts::nazanin(10, false));
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // Every window that closes brings the operator back to the main window.
    setMainWindow([]() -> Form& { return form<Frm1>(); });
    // Nothing to tell at the end: what is not kept is read again next time.
    platform::setLastWork([] { profile::keepFiguresForNextSession(); });
    // Standard buttons and file dialogs in Persian.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

bool startApplication() {
    const QString path = DataStore::defaultPath();
    // Before the engine opens the file: a journal it makes takes the file's mode.
    const platform::RecordsExposure exposure = platform::closeRecordsToOthers(
        path, {QDir::currentPath()}, {QDir::current().absoluteFilePath(frmbackup_texts::kBackFolder)});
    std::optional<QString> refusal = engineRefusal(path);
    if (!refusal) {
        try {
            DataStore::verify(path);
            Frm1& main = form<Frm1>();
            if (main.isUnloaded()) return false;
            // Leftovers of copies killed midway; a second copy, about to end,
            // leaves the folders alone.
            removeOwnLeftoverCopies();
            main.show();
            // What an earlier session kept of the profile's figures is taken
            // up at once; the records are read only after the check.
            try {
                profile::takeUpKeptFiguresAhead(&main, DataStore::of(path));
            } catch (...) {
            }
            checkDatabaseBesideTheWindows(path);
            fonts::finishWarmup();
            // Told once, over the main window; the operator goes on working.
            tellRecordsOpenToOthers(exposure.open, &main);
            tellDatabaseOnNetwork(path, &main);
            return true;
        } catch (...) {
            refusal = startFailureText(path, std::current_exception());
        }
    }
    fonts::finishWarmup();
    platform::modal().messageBox(nullptr, *refusal, QString(),
                                 platform::style::kIconCritical | platform::style::kRightToLeftReading);
    return false;
}

void finishApplication() { platform::doLastWork(); }

} // namespace pentarix
