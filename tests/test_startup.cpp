/*
 * These tests check how the program starts against the database in its folder, both inside the
 * test process and as a separately run program. Each test gets a fresh application folder and a
 * scripted modal that records every box instead of showing it. The in-process tests call
 * startApplication and check the text of the box, whether the main window Frm1 is loaded, and that
 * the database file's bytes are unchanged. The out-of-process tests run the built program
 * offscreen and check its exit status and any files left behind. refusals() is shared by both
 * kinds, so each way of refusing a database is checked in both.
 */
#include "data/data_store.h"
#include "platform/modal.h"
#include "figures/clinic_figures.h"
#include "platform/single_instance.h"
#include "shell/application.h"
#include "shell/application_texts.h"
#include "shell/frm1.h"
#include "support/app_folder.h"
#include "support/foreign_lock.h"
#include "support/scripted_modal.h"
#include "support/system.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <memory>

using pentarix::DataStore;
using pentarix::test::AppFolder;
using pentarix::test::ForeignLock;
using pentarix::test::ScriptedModal;
namespace style = pentarix::platform::style;
namespace texts = pentarix::application_texts;

namespace {

class Startup : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so every form is discarded while the folder and modal
    // still exist, and the next test starts with no windows.
    ~Startup() override { pentarix::FormSlotBase::discardAll(); }
    AppFolder folder;
    ScriptedModal modal;
};

TEST_F(Startup, MissingDatabaseIsNamedAndNothingIsCreated) {
    QFile::remove(folder.databasePath());
    // The box must name the missing file, and the start must not create a new database in its
    // place.
    EXPECT_FALSE(pentarix::startApplication());
    ASSERT_EQ(modal.messages().size(), 1);
    EXPECT_TRUE(modal.messages()[0].contains(QLatin1String("Pentarix.mdb")));
    EXPECT_FALSE(QFile::exists(folder.databasePath()));
    EXPECT_FALSE(pentarix::isLoaded<pentarix::Frm1>());
}

TEST_F(Startup, DatabaseWithoutTheTablesIsRefused) {
    folder.exec(QStringLiteral("DROP TABLE Answer"));
    EXPECT_FALSE(pentarix::startApplication());
    ASSERT_EQ(modal.messages().size(), 1);
    EXPECT_TRUE(modal.messages()[0].contains(QLatin1String("Answer")));
}

TEST_F(Startup, DeliveredDatabaseShowsTheMainWindow) {
    EXPECT_TRUE(pentarix::startApplication());
    EXPECT_TRUE(pentarix::form<pentarix::Frm1>().isVisible());
    EXPECT_TRUE(modal.calls.empty());
}

// The PDF engine is loaded when a PDF is first shown, not before the main
// window appears.
TEST_F(Startup, MainWindowAppearsWithoutLoadingThePdfEngine) {
    ASSERT_TRUE(pentarix::startApplication());
    // Both names are checked, with and without the "lib" prefix, so the check holds whichever
    // naming the platform's library loader reports.
    EXPECT_FALSE(pentarix::test::libraryIsLoaded(QStringLiteral("libQt6Pdf")));
    EXPECT_FALSE(pentarix::test::libraryIsLoaded(QStringLiteral("Qt6Pdf")));
}

// The profile's figures, read ahead once the start's check is done, are kept
// beside the database when the program ends, for the next session.
TEST_F(Startup, FiguresReadAheadAreKeptWhenTheProgramEnds) {
    // Adds forty examinees before the start so the figures have rows to read ahead.
    for (int i = 0; i < 40; ++i) folder.addExaminee(QStringLiteral("K%1").arg(i));
    ASSERT_TRUE(pentarix::startApplication());
    const auto store = DataStore::of(folder.databasePath());
    QDeadlineTimer deadline(20000);
    // Keeps the event loop running until prepare(*store, 0) reports the figures ready, or until 20
    // seconds have passed.
    while (!pentarix::profile::ClinicFigures::prepare(*store, 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(deadline.hasExpired()) << "the figures were never read ahead";
    // The kept file sits beside the database: ".../Pentarix.mdb" and a suffix S give
    // ".../Pentarix.mdb-S".
    const QString kept =
        folder.databasePath() + QLatin1Char('-') + QLatin1String(pentarix::profile::ClinicFigures::kKeptSuffix);
    // The file must not exist until doLastWork, the work done at the program's end, writes it.
    EXPECT_FALSE(QFileInfo::exists(kept));
    pentarix::platform::doLastWork();
    EXPECT_TRUE(QFileInfo(kept).isFile());
}

// Runs the built program in the given folder with the offscreen platform, so no display is needed,
// and waits up to 30 s. Standard error is read only when a buffer is given. The exit code comes
// back through exitCode, and the exit status is the return value.
QProcess::ExitStatus runProgram(const QString& folder, const QStringList& arguments, int& exitCode,
                               QByteArray* errors = nullptr) {
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PENTARIX_PROGRAM), arguments);
    program.waitForFinished(30000);
    exitCode = program.exitCode();
    if (errors) *errors = program.readAllStandardError();
    return program.exitStatus();
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// Overwrites one page of the database file with bytes no page can hold,
// from the given offset within the page to its end.
void damagePage(const AppFolder& folder, int page, int from = 0) {
    // SQLite numbers its pages from 1, so page p starts at (p-1) × pageSize. With 4096-byte pages,
    // page 1 from offset 100 writes 3996 bytes and leaves the 100-byte file header intact. The
    // qint64 keeps the product from overflowing int.
    const int pageSize = folder.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64{page - 1} * pageSize + from));
    ASSERT_EQ(file.write(QByteArray(pageSize - from, '\xA5')), pageSize - from);
}

void damageExamineeTable(const AppFolder& folder) {
    // Three examinees give the IDE table rows on its root page. That page, found in sqlite_master,
    // is then overwritten whole.
    for (const char* code : {"11", "12", "13"}) folder.addExaminee(QLatin1String(code));
    const QString root = folder.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'IDE'"));
    damagePage(folder, root.toInt());
}

// The ways a database file that is present can refuse the start.
struct Refusal {
    const char* name;
    std::function<void(const AppFolder&, std::unique_ptr<ForeignLock>&)> make;
    // Compared as a substring of the box text.
    QString cause; // Persian words the box gives as the cause
};

const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> all = {
        {"held locked by another program",
         [](const AppFolder& folder, std::unique_ptr<ForeignLock>& lock) {
             // Handed out through the caller's pointer, so the ForeignLock outlives this lambda
             // and lasts until the end of the loop iteration.
             lock = std::make_unique<ForeignLock>(folder.databasePath());
         },
         texts::kLocked},
        // The schema reads well; the first read of the examinees fails.
        {"examinee table damaged", [](const AppFolder& folder, auto&) { damageExamineeTable(folder); },
         QStringLiteral("آسیب دیده")},
        {"schema page damaged", [](const AppFolder& folder, auto&) { damagePage(folder, 1, 100); },
         texts::kDamaged},
        {"not a database",
         [](const AppFolder& folder, auto&) {
             QFile file(folder.databasePath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(8192, 'x'));
         },
         texts::kNotADatabase},
    };
    return all;
}

// Latin text may reach the operator only inside a left-to-right isolate.
bool latinOnlyInsideIsolates(const QString& text) {
    // Removes every span from U+2066 (left-to-right isolate) to the next U+2069 (pop directional
    // isolate). Any Latin letter that remains lies outside an isolate.
    QString outside = text;
    outside.remove(QRegularExpression(QStringLiteral("\u2066[^\u2069]*\u2069")));
    return !outside.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

TEST_F(Startup, RefusedDatabaseIsNamedWithItsCauseAndLeftAsItWas) {
    for (const Refusal& refusal : refusals()) {
        SCOPED_TRACE(refusal.name);
        AppFolder refused;
        std::unique_ptr<ForeignLock> lock;
        refusal.make(refused, lock);
        const QByteArray before = bytesOf(refused.databasePath());
        // Cleared on each pass, so that each refusal is judged by its own single box.
        modal.clear();
        EXPECT_FALSE(pentarix::startApplication());
        EXPECT_FALSE(pentarix::isLoaded<pentarix::Frm1>());
        ASSERT_EQ(modal.calls.size(), 1u);
        const auto& box = modal.calls[0];
        EXPECT_EQ(box.style, style::kIconCritical | style::kRightToLeftReading);
        // The absolute default database path with native separators: the text the box must show
        // wrapped in an isolate.
        const QString file = QDir::toNativeSeparators(QFileInfo(DataStore::defaultPath()).absoluteFilePath());
        // Kept left to right inside the Persian text.
        EXPECT_TRUE(box.text.contains(u'\u2066' + file + u'\u2069')) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(refusal.cause)) << box.text.toStdString();
        // The path is taken out first because it may itself contain Latin letters.
        EXPECT_TRUE(latinOnlyInsideIsolates(QString(box.text).remove(file))) << box.text.toStdString();
        EXPECT_EQ(bytesOf(refused.databasePath()), before) << "the refused file was changed";
    }
}

// The program itself ends with a status of its own, not by an abort, and
// leaves the file as it found it. With --exit-when-shown the box it shows is
// answered at once.
TEST_F(Startup, ProgramEndsWithAFailureStatusOnARefusedDatabase) {
    for (const Refusal& refusal : refusals()) {
        SCOPED_TRACE(refusal.name);
        AppFolder refused;
        std::unique_ptr<ForeignLock> lock;
        refusal.make(refused, lock);
        const QByteArray before = bytesOf(refused.databasePath());
        int exitCode = -1;
        QByteArray errors;
        EXPECT_EQ(runProgram(refused.path(), {QStringLiteral("--exit-when-shown")}, exitCode, &errors),
                  QProcess::NormalExit)
            << errors.toStdString();
        EXPECT_EQ(exitCode, 1) << errors.toStdString();
        // "terminate called" is what the C++ runtime prints when an uncaught exception ends the
        // program, so its absence shows the exit status was the program's own.
        EXPECT_FALSE(errors.contains("terminate called")) << errors.toStdString();
        EXPECT_EQ(bytesOf(refused.databasePath()), before) << "the refused file was changed";
    }
}

TEST_F(Startup, ProgramStartsShowsItsWindowAndLeavesTheDatabaseAlone) {
    const QByteArray before = [&] {
        QFile file(folder.databasePath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    int exitCode = -1;
    EXPECT_EQ(runProgram(folder.path(), {QStringLiteral("--exit-when-shown")}, exitCode), QProcess::NormalExit);
    EXPECT_EQ(exitCode, 0);
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // No SQLite rollback journal may be left beside the file, and neither may the single-instance
    // lock file.
    EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(pentarix::platform::instanceLockPath(folder.path()))) << "the lock file stayed behind";
}

TEST_F(Startup, ProgramSavesAPictureOfItsMainWindow) {
    const QString picture = folder.filePath(QStringLiteral("main.png"));
    int exitCode = -1;
    runProgram(folder.path(), {QStringLiteral("--screenshot"), picture}, exitCode);
    EXPECT_EQ(exitCode, 0);
    // More than 1000 bytes, so the saved picture is not an empty or stub image.
    EXPECT_GT(QFileInfo(picture).size(), 1000);
}

} // namespace
