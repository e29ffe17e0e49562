/*
 * Tests the maintenance side of the program: the chunked copy that backups and restores go
 * through, the checks a restore source must pass, the backup window Frmbackup and the exit dialog
 * exitpro. Copies are compared byte for byte with their sources and checked for failures that must
 * leave the target as it was, for leftover partial files and links, and for kills midway. For the
 * kills, a helper process copies slowly, and a run of the real program exits as soon as its window
 * shows. The Maintenance fixture puts a RecordingModal over a ScriptedModal, so boxes are answered
 * from a queue and file-dialog requests are kept. Its destructor discards loaded forms and clears
 * any clock set by setNow.
 */
#include "data/data_store.h"
#include "data/sqlite.h"
#include "maintenance/backup.h"
#include "maintenance/exit_handover.h"
#include "maintenance/exitpro.h"
#include "maintenance/exitpro_texts.h"
#include "maintenance/frmbackup.h"
#include "maintenance/frmbackup_texts.h"
#include "platform/clock.h"
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/skin_engine.h"
#include "platform/twips.h"
#include "shell/frm1.h"
#include "support/app_folder.h"
#include "support/system.h"
#include "support/real_box.h"
#include "support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

using pentarix::exitpro;
using pentarix::Frmbackup;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;
namespace texts = pentarix::frmbackup_texts;
namespace exit_texts = pentarix::exitpro_texts;
namespace twips = pentarix::twips;
namespace style = pentarix::platform::style;
namespace answer = pentarix::platform::answer;
using Kind = ScriptedModal::Call::Kind;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; tests that care check existence separately.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// Truncate leaves the file holding exactly the new bytes. A failed ASSERT ends only this helper,
// not the calling test, which is why the operator-file test checks HasFailure afterwards.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A fixed seed gives the same bytes on every run, and bounded(256) yields every byte value from 0
// to 255.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Keeps the scripted answers and also what each file dialog was asked to show.
class RecordingModal final : public pentarix::platform::ModalHost {
public:
    // Becomes the modal host when built and clears the host when destroyed, so its lifetime
    // brackets the fixture's. Every call is forwarded to the ScriptedModal; open and save file
    // dialogs are also appended to requests, in the order asked.
    explicit RecordingModal(ScriptedModal& scripted) : scripted_(scripted) {
        pentarix::platform::setModalHost(this);
    }
    ~RecordingModal() override { pentarix::platform::setModalHost(nullptr); }

    // Each file-dialog request as passed in, so tests can check the proposed name, folder and
    // filter.
    std::vector<pentarix::platform::FileDialogRequest> requests;

    int messageBox(QWidget* owner, const QString& text, const QString& title, int boxStyle) override {
        return scripted_.messageBox(owner, text, title, boxStyle);
    }
    int detailedMessageBox(QWidget* owner, const QString& text, const QString& detail, const QString& title,
                           int boxStyle) override {
        return scripted_.detailedMessageBox(owner, text, detail, title, boxStyle);
    }
    QString inputBox(QWidget* owner, const QString& prompt, const QString& title, const QString& text) override {
        return scripted_.inputBox(owner, prompt, title, text);
    }
    QString openFileName(QWidget* owner, const pentarix::platform::FileDialogRequest& request) override {
        requests.push_back(request);
        return scripted_.openFileName(owner, request);
    }
    QString saveFileName(QWidget* owner, const pentarix::platform::FileDialogRequest& request) override {
        requests.push_back(request);
        return scripted_.saveFileName(owner, request);
    }
    bool printDialog(QWidget* owner, QPrinter& printer, int firstPage, int lastPage) override {
        return scripted_.printDialog(owner, printer, firstPage, lastPage);
    }
    void beep() override { scripted_.beep(); }
    void endApplication(int status) override { scripted_.endApplication(status); }

private:
    ScriptedModal& scripted_;
};

class Maintenance : public ::testing::Test {
protected:
    // Discards every loaded form before the next test and clears any clock that setNow set.
    ~Maintenance() override {
        pentarix::FormSlotBase::discardAll();
        pentarix::platform::setClock({});
    }

    // The moment is captured by value, so every clock read returns it until setNow is called
    // again.
    static void setNow(const QDateTime& moment) {
        pentarix::platform::setClock([moment] { return moment; });
    }
    Frmbackup& loadBackup() {
        Frmbackup& window = pentarix::form<Frmbackup>();
        window.show();
        return window;
    }
    // The only message shown, as text, title and style.
    void expectOneMessage(const QString& text, const QString& title, int boxStyle) const {
        ASSERT_EQ(modal.count(Kind::Message), 1)
            << modal.messages().join(QStringLiteral(" | ")).toStdString();
        // Exactly one Message call was asserted above, so find_if stops on it rather than at the
        // end; calls of other kinds, such as file dialogs or the program's end, may sit around it.
        const auto& call = *std::find_if(modal.calls.begin(), modal.calls.end(),
                                         [](const auto& c) { return c.kind == Kind::Message; });
        EXPECT_EQ(call.text, text);
        EXPECT_EQ(call.title, title);
        EXPECT_EQ(call.style, boxStyle);
    }
    // The Back folder beside the database, where the save dialog proposes backups.
    QString backupsFolder() const { return folder.filePath(QStringLiteral("Back")); }

    AppFolder folder;
    ScriptedModal modal;
    // Declared after modal, so it is built around a live ScriptedModal and destroyed, clearing the
    // host, before modal goes.
    RecordingModal host{modal};
};

// --- The copy.

struct SizeCase {
    // size is the source's byte count; chunks is how many times the progress callback must run for
    // it.
    const char* name;
    qsizetype size;
    int chunks;
};

class CopySizes : public Maintenance, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CopySizes, TargetHoldsExactlyTheSourceBytesMovedInWholeChunks) {
    const qsizetype size = GetParam().size;
    const int chunks = GetParam().chunks;
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    const QString target = folder.filePath(QStringLiteral("target.mdbB"));
    // Seeding with size + 1 gives each size its own bytes and keeps the empty case off seed 0.
    writeBytes(source, randomBytes(size, static_cast<quint32>(size) + 1));

    int seen = 0;
    // The lambda runs once per chunk moved; the outcome carries ok and a description shown if the
    // copy fails.
    const auto outcome = pentarix::copyInChunks(source, target, [&seen] { ++seen; });
    ASSERT_TRUE(outcome.ok) << outcome.description.toStdString();
    // With 4048-byte chunks the count is the size divided by 4048, rounded up: 4049 bytes take
    // two, 3 × 4048 + 17 = 12161 bytes take four, and an empty file takes none.
    EXPECT_EQ(seen, chunks);
    EXPECT_EQ(bytesOf(target), bytesOf(source));
    // On success the partial file has taken the target's place and no longer exists under its own
    // name.
    EXPECT_FALSE(QFile::exists(pentarix::partialCopyPath(target)));

    // The same copy again through CopyFileInChunks, which returns 1 on success and shows no box
    // when all goes well.
    QFile::remove(target);
    EXPECT_EQ(pentarix::CopyFileInChunks(source, target), 1);
    EXPECT_EQ(bytesOf(target), bytesOf(source));
    EXPECT_TRUE(modal.calls.empty());
}

// Around the chunk of 4048 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, CopySizes,
                         ::testing::Values(SizeCase{"empty", 0, 0}, SizeCase{"one_byte", 1, 1},
                                           SizeCase{"one_short_of_a_chunk", 4047, 1},
                                           SizeCase{"exactly_one_chunk", 4048, 1},
                                           SizeCase{"one_past_a_chunk", 4049, 2},
                                           SizeCase{"three_chunks_and_a_bit", 3 * 4048 + 17, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Maintenance, CopyOverALargerFileLeavesItExactlyAsLongAsTheSource) {
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    const QString target = folder.filePath(QStringLiteral("old.mdbB"));
    writeBytes(source, randomBytes(5000, 7));
    // A 100000-byte target under a 5000-byte source: nothing of the old file may remain past byte
    // 5000.
    writeBytes(target, QByteArray(100000, 'x'));
    // The old target is readable by its group, so the check below shows the new file does not
    // inherit that.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_EQ(pentarix::CopyFileInChunks(source, target), 1);
    EXPECT_EQ(bytesOf(target), bytesOf(source));
    EXPECT_EQ(QFileInfo(target).size(), 5000);
    // The copy holds records: its owner's alone, whoever could read the file it replaced.
    EXPECT_EQ(pentarix::test::ownerOnlyProblem(target).toStdString(), "");
}

TEST_F(Maintenance, CopyLetsPendingWindowEventsRun) {
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    // Ten chunks, so the copy has several chances to let events run.
    writeBytes(source, randomBytes(10 * 4048, 3));
    bool ran = false;
    // A zero-delay timer fires only when the event loop gets a turn; nothing else here runs one,
    // so ran becomes true only if the copy lets pending events through.
    QTimer::singleShot(0, qApp, [&ran] { ran = true; });
    ASSERT_EQ(pentarix::CopyFileInChunks(source, folder.filePath(QStringLiteral("t.bin"))), 1);
    EXPECT_TRUE(ran);
}

struct FailureCase {
    const char* name;
    // arrange may move the source or target elsewhere, or put a folder in its way, before the copy
    // runs.
    std::function<void(const QString& folder, QString& source, QString& target)> arrange;
    // A piece the failure text must contain after its first line.
    QString words; // part of the Persian description
};

class CopyFailures : public Maintenance, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CopyFailures, AreReportedInPersianAndLeaveTheTargetAsItWas) {
    QString source = folder.filePath(QStringLiteral("source.bin"));
    QString target = folder.filePath(QStringLiteral("target.bin"));
    writeBytes(source, randomBytes(9000, 11));
    writeBytes(target, QByteArrayLiteral("the old target"));
    GetParam().arrange(folder.path(), source, target);
    // Read after arrange, which may replace the target; a folder or missing path reads as empty,
    // and that must not change either.
    const QByteArray before = bytesOf(target);

    EXPECT_EQ(pentarix::CopyFileInChunks(source, target), 0);
    ASSERT_EQ(modal.count(Kind::Message), 1);
    const auto& call = modal.calls.front();
    // The copy-failed text stands on its own first line, with the cause below it.
    EXPECT_TRUE(call.text.startsWith(texts::kCopyFailed + QLatin1Char('\n'))) << call.text.toStdString();
    EXPECT_TRUE(call.text.contains(GetParam().words)) << call.text.toStdString();
    EXPECT_EQ(call.title, QString());
    EXPECT_EQ(call.style, 1048592);
    EXPECT_EQ(bytesOf(target), before);
    EXPECT_FALSE(QFile::exists(pentarix::partialCopyPath(target)));
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyFailures,
                         ::testing::Values(FailureCase{"MissingSource",
                                                       [](const QString& dir, QString& source, QString&) {
                                                           // A source path that does not exist.
                                                           source = dir + QStringLiteral("/none.mdbB");
                                                       },
                                                       QStringLiteral("پیدا نشد")},
                                           FailureCase{"SourceIsAFolder",
                                                       [](const QString& dir, QString& source, QString&) {
                                                           // A folder carrying the backup suffix, given as the
                                                           // source.
                                                           QDir(dir).mkdir(QStringLiteral("folder.mdbB"));
                                                           source = dir + QStringLiteral("/folder.mdbB");
                                                       },
                                                       QStringLiteral("پوشه است")},
                                           FailureCase{"TargetFolderMissing",
                                                       [](const QString& dir, QString&, QString& target) {
                                                           // A target whose folder does not exist.
                                                           target =
                                                               dir + QStringLiteral("/no such folder/x.mdbB");
                                                       },
                                                       QStringLiteral("پیدا نشد")},
                                           FailureCase{"TargetIsAFolder",
                                                       [](const QString& dir, QString&, QString& target) {
                                                           // A target that is itself a folder.
                                                           QDir(dir).mkdir(QStringLiteral("Back"));
                                                           target = dir + QStringLiteral("/Back");
                                                       },
                                                       QStringLiteral("پوشه است")}),
                         [](const auto& info) { return std::string(info.param.name); });

// A backup is never a restore: the failure of a backup says nothing of one.
TEST_F(Maintenance, BackupFailureDoesNotSpeakOfARestore) {
    Frmbackup& w = loadBackup();
    // A backup into a missing folder fails in the copy itself.
    w.Text1->setText(folder.filePath(QStringLiteral("no such folder/b.mdbB")));
    w.VisualButtonEx2->click();
    ASSERT_EQ(modal.count(Kind::Message), 1);
    EXPECT_TRUE(modal.calls.back().text.startsWith(texts::kCopyFailed + QLatin1Char('\n')));
    // kRestoreNotDone belongs to restore failures, as BadRestoreSources shows.
    EXPECT_FALSE(modal.calls.back().text.contains(texts::kRestoreNotDone));
}

// A backup named as the live database itself, however the name is spelled,
// is refused: the copy would take the place of the file the program has open.
// Whether links made in the folder lead where they point. Wine's links do
// not (it keeps no reparse points); on Windows itself an account needs the
// right to make them.
bool linksLead(const QString& folder) {
    // Makes a probe folder with a file inside, links to it, and checks that the file can be
    // reached through the link. Both are removed again, so the probe leaves the folder as it found
    // it. A nonzero return from makeLink also means no.
    const QDir dir(folder);
    const QString pointedAt = dir.filePath(QStringLiteral("link-probe-target"));
    const QString link = dir.filePath(QStringLiteral("link-probe"));
    dir.mkdir(QStringLiteral("link-probe-target"));
    writeBytes(QDir(pointedAt).filePath(QStringLiteral("inside")), QByteArrayLiteral("inside"));
    const bool leads = pentarix::platform::makeLink(pointedAt, link) == 0 &&
                       QFileInfo(QDir(link).filePath(QStringLiteral("inside"))).isFile();
    pentarix::platform::removeName(link);
    QDir(pointedAt).removeRecursively();
    return leads;
}

struct SelfCase {
    const char* name;
    std::function<QString(const AppFolder&)> target;
};

class BackupOntoTheDatabase : public Maintenance, public ::testing::WithParamInterface<SelfCase> {};

TEST_P(BackupOntoTheDatabase, IsRefusedAndTheDatabaseIsLeftAlone) {
    // Only the linked-folder case needs links that lead; the other three run everywhere.
    if (std::string_view(GetParam().name) == "through_a_linked_folder" && !linksLead(folder.path()))
        GTEST_SKIP() << "this system makes no links that lead where they point";
    // A row that must survive the attempt, read back at the end.
    folder.addExaminee(QStringLiteral("mine"));
    const QString target = GetParam().target(folder);
    // The linked and hard-linked cases give an empty path when their link could not be made.
    ASSERT_FALSE(target.isEmpty());
    // The database file's identity before the attempt; an equal one afterwards shows the same file
    // stayed in place, not a replacement with the same bytes.
    const auto before = pentarix::platform::identityOf(folder.databasePath());
    ASSERT_TRUE(before);
    Frmbackup& w = loadBackup();
    w.Text1->setText(target);
    // Yes is queued so that any replace question is answered Yes: the refusal must come from the
    // path check, not from the operator.
    modal.messageAnswers = {answer::kYes};
    w.VisualButtonEx2->click();
    EXPECT_FALSE(modal.ended());
    EXPECT_FALSE(modal.messages().contains(texts::kBackupDone));
    ASSERT_FALSE(modal.messages().isEmpty());
    EXPECT_TRUE(modal.messages().back().contains(texts::kBackupIsTheDatabase))
        << modal.messages().back().toStdString();
    const auto after = pentarix::platform::identityOf(folder.databasePath());
    ASSERT_TRUE(after);
    EXPECT_TRUE(*after == *before) << "the database file was replaced";
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT Code FROM IDE")), QStringLiteral("mine"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, BackupOntoTheDatabase,
    ::testing::Values(SelfCase{"same_path", [](const AppFolder& f) { return f.databasePath(); }},
                      SelfCase{"spelled_otherwise",
                               [](const AppFolder& f) {
                                   // The database's own path with a "dir/.." detour and a "."
                                   // segment.
                                   return f.filePath(QStringLiteral("Pentarix/../Pentarix/./Pentarix.mdb"));
                               }},
                      SelfCase{"through_a_linked_folder",
                               [](const AppFolder& f) {
                                   // A link named data leading to the Pentarix folder, so
                                   // data/Pentarix.mdb reaches the database through another folder
                                   // name.
                                   const QString link = f.filePath(QStringLiteral("data"));
                                   const QString linked = f.filePath(QStringLiteral("Pentarix"));
                                   return pentarix::platform::makeLink(linked, link) == 0
                                              ? link + QStringLiteral("/Pentarix.mdb")
                                              : QString();
                               }},
                      SelfCase{"a_second_name_of_the_file",
                               [](const AppFolder& f) {
                                   // A hard link: a second name for the very same file.
                                   const QString second = f.filePath(QStringLiteral("second.mdbB"));
                                   return pentarix::test::makeHardLink(f.databasePath(), second)
                                              ? second
                                              : QString();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// A partial file left as a symbolic link (by an older copy, or planted) is
// removed without following it, and the backup goes on.
struct LeftoverLinkCase {
    const char* name;
    // Whether the leftover link leads to an existing file or to nothing.
    bool pointsAtAFile;
};

class LeftoverPartialLink : public Maintenance, public ::testing::WithParamInterface<LeftoverLinkCase> {};

TEST_P(LeftoverPartialLink, IsRemovedAndTheBackupIsMade) {
    const QString target = folder.filePath(QStringLiteral("b.mdbB"));
    const QString pointedAt = folder.filePath(QStringLiteral("elsewhere"));
    // Without this write pointedAt does not exist, and the link dangles.
    if (GetParam().pointsAtAFile) writeBytes(pointedAt, QByteArrayLiteral("left elsewhere"));
    // The link is placed at the target's partial path before any copy runs.
    ASSERT_EQ(pentarix::platform::makeLink(pointedAt, pentarix::partialCopyPath(target)), 0);
    EXPECT_EQ(pentarix::CopyFileInChunks(folder.databasePath(), target), 1)
        << modal.messages().join(u'|').toStdString();
    EXPECT_EQ(bytesOf(target), bytesOf(folder.databasePath()));
    // Neither the target nor the partial path is a link afterwards: the copy wrote a file of its
    // own.
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_FALSE(QFileInfo(pentarix::partialCopyPath(target)).isSymLink());
    // Removing the link must neither remove nor change what it pointed at.
    EXPECT_EQ(QFileInfo::exists(pointedAt), GetParam().pointsAtAFile);
    if (GetParam().pointsAtAFile) {
        EXPECT_EQ(bytesOf(pointedAt), QByteArrayLiteral("left elsewhere"));
    }
}

INSTANTIATE_TEST_SUITE_P(Links, LeftoverPartialLink,
                         ::testing::Values(LeftoverLinkCase{"pointing_nowhere", false},
                                           LeftoverLinkCase{"pointing_at_a_file", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a crashed state beside a database: the file with a write half done
// and the rollback journal that would undo it.
void makeCrashedCopy(const QString& database, const QString& crashed) {
    auto connection = pentarix::sql::Connection::open(database.toStdString());
    // One page of cache, so the open transaction's pages are written into the file before any
    // commit.
    connection.exec("PRAGMA cache_size=1");
    connection.exec("BEGIN");
    connection.exec("CREATE TABLE Filler(x)");
    // 400 rows of 300 random bytes, about 120000 bytes, far more than one cache page holds.
    connection.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                    "INSERT INTO Filler SELECT randomblob(300) FROM n");
    // Also changes records that were there before, not only the new table.
    connection.exec("UPDATE QU SET QU = 'changed'");
    // The small cache has spilled pages into the file; the journal is hot.
    QFile::copy(database, crashed);
    // Both copies are taken while the transaction is open, so the crashed copy pairs half-written
    // pages with the journal that undoes them.
    QFile::copy(database + QStringLiteral("-journal"), crashed + QStringLiteral("-journal"));
    // The rollback puts the source database back; only the copy keeps the crashed state.
    connection.exec("ROLLBACK");
}

TEST_F(Maintenance, AJournalLeftBesideTheTargetIsNotRolledIntoTheNewFile) {
    const QString target = folder.filePath(QStringLiteral("crashed.mdb"));
    makeCrashedCopy(folder.databasePath(), target);
    // An empty journal would leave nothing to roll back, and the test would prove nothing.
    ASSERT_GT(QFileInfo(target + QStringLiteral("-journal")).size(), 0);

    const QString backup = folder.filePath(QStringLiteral("good.mdbB"));
    // The backup holds a row, kept, that the crashed file does not.
    folder.addExaminee(QStringLiteral("kept"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), backup));

    ASSERT_EQ(pentarix::CopyFileInChunks(backup, target), 1);
    // SQLite rolls a hot journal it finds beside a file into that file on the next open, so a
    // journal left after the copy would write old pages into the new bytes.
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("-journal")));
    EXPECT_EQ(bytesOf(target), bytesOf(backup));
    auto restored = pentarix::sql::Connection::open(target.toStdString());
    pentarix::sql::Statement check(restored, "PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    // integrity_check returns the single row "ok" for a sound file.
    EXPECT_EQ(check.columnText(0), "ok");
    pentarix::sql::Statement code(restored, "SELECT Code FROM IDE");
    ASSERT_TRUE(code.step());
    EXPECT_EQ(code.columnText(0), "kept");
}

// A copy killed at any moment leaves the old target or the whole new one.
TEST_F(Maintenance, CopyKilledAtRandomMomentsNeverLeavesAHalfWrittenTarget) {
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    const QString target = folder.filePath(QStringLiteral("target.mdbB"));
    // 200 full chunks plus 99 bytes of fresh content over an old target of three chunks plus 5
    // bytes of 'o', so any mix of the two matches neither.
    const QByteArray fresh = randomBytes(200 * 4048 + 99, 5);
    const QByteArray old = QByteArray(3 * 4048 + 5, 'o');
    writeBytes(source, fresh);

    // Starts the helper copying source onto target and waits for its first output, so timing
    // starts with the copy under way.
    const auto start = [&](QProcess& helper) {
        helper.setProgram(QStringLiteral(PENTARIX_COPY_HELPER));
        helper.setArguments({source, target, QStringLiteral("40")});
        helper.start();
        EXPECT_TRUE(helper.waitForReadyRead(10000));
    };
    // How long a whole copy takes, so that the kills spread over all of it.
    writeBytes(target, old);
    QProcess timing;
    QElapsedTimer clock;
    start(timing);
    clock.start();
    ASSERT_TRUE(timing.waitForFinished(10000));
    // One whole copy in microseconds, at least 1000, so the random delays below have a range to
    // fall in.
    const qint64 wholeCopyUs = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);
    ASSERT_EQ(bytesOf(target), fresh);

    // A fixed seed, so the delays repeat from run to run.
    QRandomGenerator generator(2024);
    int interrupted = 0;
    for (int trial = 0; trial < 24; ++trial) {
        writeBytes(target, old);
        QProcess helper;
        start(helper);
        // A kill at a random moment inside one copy's length: before, during or after the target
        // is replaced.
        std::this_thread::sleep_for(std::chrono::microseconds(generator.bounded(wholeCopyUs)));
        helper.kill();
        ASSERT_TRUE(helper.waitForFinished(10000));
        const QByteArray after = bytesOf(target);
        // After every kill the target holds either all the old bytes or all the fresh ones.
        EXPECT_TRUE(after == old || after == fresh) << "trial " << trial << ": " << after.size() << " bytes";
        // Counts only kills that hit a running helper while the old target was still in place; a
        // copy that had finished exits normally instead.
        if (helper.exitStatus() == QProcess::CrashExit && after == old) ++interrupted;
    }
    // With none, every kill could have landed before or after the copy, and the middle case would
    // be untested.
    EXPECT_GT(interrupted, 0) << "no kill landed in the middle of a copy";
}

// --- Leftovers of copies killed midway.

// A copy in a process of its own, slowed to about a second for a megabyte.
class RunningCopy {
public:
    RunningCopy(const QString& source, const QString& target) : target_(target) {
        helper_.setProgram(QStringLiteral(PENTARIX_COPY_HELPER));
        helper_.setArguments({source, target, QStringLiteral("4000")});
        helper_.start();
        // Waits for the helper's first output before looking for its partial file.
        EXPECT_TRUE(helper_.waitForReadyRead(10000));
        // The partial file is there from the start of the copy on.
        QElapsedTimer waited;
        waited.start();
        // Polls every 2 ms for up to 10 seconds.
        while (!QFileInfo::exists(pentarix::partialCopyPath(target)) && waited.elapsed() < 10000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(QFileInfo::exists(pentarix::partialCopyPath(target))) << target.toStdString();
    }
    // Kills the helper if the test left it running, so no copy outlives its test.
    ~RunningCopy() {
        helper_.kill();
        helper_.waitForFinished(10000);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // A crash exit proves the copy was cut off midway; a normal exit would mean it had already
    // finished, and the leftover the tests need would not exist.
    void kill() {
        helper_.kill();
        ASSERT_TRUE(helper_.waitForFinished(10000));
        ASSERT_EQ(helper_.exitStatus(), QProcess::CrashExit)
            << "the copy onto " << target_.toStdString() << " ended before the kill";
    }
    // True only if the helper ends by itself within 60 seconds with exit code 0.
    bool finish() {
        return helper_.waitForFinished(60000) && helper_.exitStatus() == QProcess::NormalExit &&
               helper_.exitCode() == 0;
    }

private:
    QProcess helper_;
    QString target_;
};

// Runs the program on the folder until its main window is shown.
int runProgram(const QString& folder) {
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program show its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PENTARIX_PROGRAM), {QStringLiteral("--exit-when-shown")});
    // -1 when the program does not end within 30 seconds or crashes, otherwise its exit code; the
    // tests expect 0.
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) return -1;
    return program.exitCode();
}

TEST_F(Maintenance, TheNextCopyOntoATargetRemovesTheLeftoverOfAKilledOne) {
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    const QString target = folder.filePath(QStringLiteral("target.mdbB"));
    // 1 MiB, which at the helper's slowed pace keeps the copy running long enough to be killed
    // midway.
    writeBytes(source, randomBytes(1 << 20, 17));
    writeBytes(target, QByteArrayLiteral("the old target"));
    {
        RunningCopy copy(source, target);
        // The scope ends the RunningCopy right after the kill.
        copy.kill();
    }
    const QString leftover = pentarix::partialCopyPath(target);
    ASSERT_TRUE(QFileInfo::exists(leftover));
    // The killed copy never reached the target: only the partial file holds its work.
    EXPECT_EQ(bytesOf(target), QByteArrayLiteral("the old target"));
    // As a copy onto a read-only target leaves it.
    QFile::setPermissions(leftover, QFile::ReadOwner);

    const QString second = folder.filePath(QStringLiteral("second.bin"));
    writeBytes(second, randomBytes(9000, 18));
    ASSERT_EQ(pentarix::CopyFileInChunks(second, target), 1)
        << modal.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(bytesOf(target), bytesOf(second));
    // The leftover was removed even though it was read-only.
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_F(Maintenance, ACopyStillRunningKeepsItsPartialFileAndRefusesASecondCopyOntoItsTarget) {
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    const QString target = folder.filePath(QStringLiteral("Back/b.mdbB"));
    // Back is made before the copy starts, so its partial file can be created there.
    QDir(folder.path()).mkdir(QStringLiteral("Back"));
    writeBytes(source, randomBytes(1 << 20, 19));
    RunningCopy copy(source, target);

    // Neither the start of the program nor a second copy takes its file away.
    EXPECT_EQ(runProgram(folder.path()), 0);
    // The program started and exited while the copy ran, and the copy's partial file is still
    // there.
    EXPECT_TRUE(QFileInfo::exists(pentarix::partialCopyPath(target)));
    const QString other = folder.filePath(QStringLiteral("other.bin"));
    writeBytes(other, randomBytes(9000, 20));
    // The second copy onto the same target is refused with 0 and one box carrying the expected
    // words.
    EXPECT_EQ(pentarix::CopyFileInChunks(other, target), 0);
    ASSERT_EQ(modal.count(Kind::Message), 1);
    EXPECT_TRUE(modal.calls[0].text.contains(QStringLiteral("در دست برنامهٔ دیگری")))
        << modal.calls[0].text.toStdString();

    // The first copy then finishes by itself and the target holds the whole source.
    ASSERT_TRUE(copy.finish());
    EXPECT_EQ(bytesOf(target), bytesOf(source));
    EXPECT_FALSE(QFileInfo::exists(pentarix::partialCopyPath(target)));
}

// Files an operator may keep beside a backup or the database, with names
// close to those of partial files; the start of the program leaves them be.
struct OperatorFile {
    const char* name;
    // Placed under the name as a file, a folder or a link.
    enum Kind { File, Folder, Link } kind;
};

// Places each operator file in the database's folder and in Back; their paths.
std::vector<QString> placeOperatorFiles(const AppFolder& folder, const QString& linkTarget) {
    // Names close to partial-file or backup names: with and without a leading dot, other suffixes,
    // a case variant, a bare suffix, and a folder and a link with such names.
    const std::vector<OperatorFile> operatorFiles = {
        {"b.mdbB.part", OperatorFile::File},
        {".b.mdbB.part", OperatorFile::File},
        {"b.mdbB.pentarix-partial", OperatorFile::File},
        {".b.mdbB.pentarix-partial.txt", OperatorFile::File},
        {".b.mdbB.pentarix-partiaL", OperatorFile::File},
        {".pentarix-partial", OperatorFile::File},
        {"b.mdbB", OperatorFile::File},
        {".d.pentarix-partial", OperatorFile::Folder},
        {".l.pentarix-partial", OperatorFile::Link},
    };
    std::vector<QString> placed;
    // Each name goes into both folders, the database's and Back.
    for (const char* folderName : {"Pentarix", "Back"}) {
        const QDir dir(folder.filePath(QString::fromLatin1(folderName)));
        for (const OperatorFile& file : operatorFiles) {
            const QString path = dir.filePath(QString::fromLatin1(file.name));
            // A file system that folds case (Windows) reads a name that
            // differs only in case as the partial file's own: no operator
            // file of that name can stand beside it.
            if (QFileInfo(path).exists()) continue;
            // Links are placed only where they lead.
            if (file.kind == OperatorFile::Link && !linksLead(folder.path())) continue;
            switch (file.kind) {
            case OperatorFile::File:
                // Each file holds its own name as bytes, so the test can later tell it was not
                // rewritten.
                writeBytes(path, QByteArray(file.name));
                break;
            case OperatorFile::Folder:
                EXPECT_TRUE(dir.mkdir(QString::fromLatin1(file.name)));
                break;
            case OperatorFile::Link:
                // Links point at linkTarget, the test's source file, whose size is checked
                // afterwards.
                EXPECT_EQ(pentarix::platform::makeLink(linkTarget, path), 0);
                break;
            }
            // Only names actually placed are returned for checking.
            placed.push_back(path);
        }
    }
    return placed;
}

TEST_F(Maintenance, StartRemovesTheLeftoversOfKilledCopiesAndNoOperatorFile) {
    const QString source = folder.filePath(QStringLiteral("source.bin"));
    writeBytes(source, randomBytes(1 << 20, 21));
    QDir(folder.path()).mkdir(QStringLiteral("Back"));
    const QString database = folder.databasePath();
    const QByteArray databaseBefore = bytesOf(database);
    // A restore onto the database and a backup into the proposed folder, both killed.
    const QStringList targets = {database, folder.filePath(QStringLiteral("Back/b.mdbB"))};
    for (const QString& target : targets) {
        // Each RunningCopy ends with its iteration; its partial file stays behind.
        RunningCopy copy(source, target);
        copy.kill();
        ASSERT_TRUE(QFileInfo::exists(pentarix::partialCopyPath(target)));
    }
    // A leftover outside the two folders is not the start's business.
    const QString elsewhere = pentarix::partialCopyPath(folder.filePath(QStringLiteral("elsewhere.mdbB")));
    // A leftover beside a target outside both folders.
    writeBytes(elsewhere, QByteArrayLiteral("left elsewhere"));

    const std::vector<QString> kept = placeOperatorFiles(folder, source);
    // Failures inside placeOperatorFiles cannot stop this test by themselves, so they are checked
    // here before the program runs.
    ASSERT_FALSE(HasFailure()) << "the operator files could not be placed";

    ASSERT_EQ(runProgram(folder.path()), 0);
    for (const QString& target : targets) {
        EXPECT_FALSE(QFileInfo::exists(pentarix::partialCopyPath(target))) << target.toStdString();
    }
    // The killed restore wrote only its partial file, so the database's bytes are as before.
    EXPECT_EQ(bytesOf(database), databaseBefore);
    EXPECT_EQ(bytesOf(elsewhere), QByteArrayLiteral("left elsewhere"));
    for (const QString& path : kept) {
        const QFileInfo info(path);
        // isSymLink also counts a link whose target is gone.
        EXPECT_TRUE(info.exists() || info.isSymLink()) << path.toStdString();
        // Plain files must still hold their own names, as placeOperatorFiles wrote them.
        if (info.isFile() && !info.isSymLink()) {
            EXPECT_EQ(bytesOf(path), info.fileName().toLatin1()) << path.toStdString();
        }
    }
    // The source is still 1 MiB: removing or keeping the link did not reach through it.
    EXPECT_EQ(bytesOf(source).size(), 1 << 20);
}

// --- Restore sources.

struct SourceCase {
    const char* name;
    std::function<QString(const AppFolder&)> make; // returns the path to restore from
    // A piece the failure text must contain.
    QString words;
};

class BadRestoreSources : public Maintenance, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(BadRestoreSources, AreRefusedWithTheCopyFailureAndTheDatabaseStaysAsItWas) {
    folder.addExaminee(QStringLiteral("mine"));
    const QString source = GetParam().make(folder);
    const QByteArray before = bytesOf(folder.databasePath());

    Frmbackup& w = loadBackup();
    w.Text2->setText(source);
    // Yes to the restore question, so the refusal must come from the source check.
    modal.messageAnswers = {answer::kYes};
    w.VisualButtonEx3->click();

    // Two boxes: the question, then the failure.
    ASSERT_EQ(modal.count(Kind::Message), 2);
    const auto& failure = modal.calls.back();
    EXPECT_TRUE(failure.text.startsWith(texts::kCopyFailed + QLatin1Char('\n')))
        << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains(GetParam().words)) << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains(texts::kRestoreNotDone)) << failure.text.toStdString();
    EXPECT_EQ(failure.style, style::kIconCritical | style::kRightToLeftReading);
    EXPECT_EQ(bytesOf(folder.databasePath()), before);
    EXPECT_FALSE(modal.ended());
    // The window stays open and its restore button usable after a refused restore.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.VisualButtonEx3->isEnabled());
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT Code FROM IDE")), QStringLiteral("mine"));
}

// Writes bytes under name in the test folder and returns the path.
QString fileWith(const AppFolder& folder, const char* name, const QByteArray& bytes) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    writeBytes(path, bytes);
    return path;
}

// A copy of the delivered database as a sound backup, made writable by its owner so the cases
// below can alter the copy.
QString goodBackup(const AppFolder& folder) {
    const QString path = folder.filePath(QStringLiteral("good.mdbB"));
    QFile::copy(QStringLiteral(PENTARIX_DELIVERED_DB), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRestoreSources,
    ::testing::Values(
        SourceCase{"EmptyFile", [](const AppFolder& f) { return fileWith(f, "empty.mdbB", QByteArray()); },
                   QStringLiteral("خالی")},
        SourceCase{"TextFile",
                   [](const AppFolder& f) {
                       // 2000 lines of text: a file of some size that is not a database.
                       return fileWith(f, "notes.mdbB", QStringLiteral("یادداشت\n").repeated(2000).toUtf8());
                   },
                   QStringLiteral("نسخهٔ پشتیبان این برنامه نیست")},
        SourceCase{"TruncatedAtAPage",
                   [](const AppFolder& f) {
                       // Only the first two 4096-byte blocks of a sound backup.
                       return fileWith(f, "half.mdbB", bytesOf(goodBackup(f)).left(2 * 4096));
                   },
                   QStringLiteral("آسیب")},
        SourceCase{
            "TruncatedMidPage",
            [](const AppFolder& f) { return fileWith(f, "cut.mdbB", bytesOf(goodBackup(f)).left(10000)); },
            QStringLiteral("آسیب")},
        SourceCase{"DamagedPage",
                   [](const AppFolder& f) {
                       QByteArray bytes = bytesOf(goodBackup(f));
                       // Bytes 24584 through 28671, the seventh 4096-byte block except its first 8
                       // bytes, are overwritten with one filler value.
                       for (qsizetype i = 6 * 4096 + 8; i < 7 * 4096; ++i)
                           bytes[i] = '\x5a'; // the items
                       return fileWith(f, "damaged.mdbB", bytes);
                   },
                   QStringLiteral("آسیب")},
        SourceCase{"AnotherProgramsDatabase",
                   [](const AppFolder& f) {
                       const QString path = f.filePath(QStringLiteral("other.mdbB"));
                       // A valid database with none of this program's tables.
                       auto other = pentarix::sql::Connection::create(path.toStdString());
                       other.exec("CREATE TABLE Customers(Id INTEGER, Name TEXT)");
                       other.exec("INSERT INTO Customers VALUES (1, 'x')");
                       return path;
                   },
                   QStringLiteral("این برنامه نیست")},
        SourceCase{"WriteAheadLogCopy",
                   [](const AppFolder& f) {
                       const QString path = goodBackup(f);
                       auto wal = pentarix::sql::Connection::open(path.toStdString());
                       // The copy is switched to write-ahead logging.
                       wal.exec("PRAGMA journal_mode=WAL");
                       return path;
                   },
                   QStringLiteral("نسخهٔ پشتیبان این برنامه نیست")},
        SourceCase{"Folder",
                   [](const AppFolder& f) {
                       QDir(f.path()).mkdir(QStringLiteral("Back"));
                       return f.filePath(QStringLiteral("Back"));
                   },
                   QStringLiteral("پوشه است")},
        SourceCase{"MissingPath", [](const AppFolder& f) { return f.filePath(QStringLiteral("gone.mdbB")); },
                   QStringLiteral("پیدا نشد")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Maintenance, ASoundBackupOfThisSystemPassesTheRestoreCheck) {
    // Both the delivered database and the live one, after a row is added, pass with no problem
    // reported.
    EXPECT_EQ(pentarix::restoreSourceProblem(goodBackup(folder)), std::nullopt);
    folder.addExaminee(QStringLiteral("7"));
    EXPECT_EQ(pentarix::restoreSourceProblem(folder.databasePath()), std::nullopt);
}

// --- The backup window.

TEST_F(Maintenance, BackupWindowControlsStandAtTheirPositions) {
    Frmbackup& w = loadBackup();
    EXPECT_EQ(w.windowTitle(), texts::kCaption);
    // Sizes and places are given in twips and converted by twips::size, point and rect.
    EXPECT_EQ(w.size(), twips::size(8130, 3000));
    EXPECT_EQ(w.pos(), twips::point(2340, 765));
    const std::vector<std::tuple<QWidget*, QRect, QString>> controls = {
        {w.Text1, twips::rect(360, 480, 4815, 375), QString()},
        {w.b1, twips::rect(5280, 480, 495, 495), QStringLiteral("---")},
        {w.VisualButtonEx2, twips::rect(5880, 360, 1215, 735), QStringLiteral("BACKUP")},
        {w.Text2, twips::rect(360, 1680, 4815, 375), QString()},
        {w.b2, twips::rect(5280, 1680, 495, 495), QStringLiteral("---")},
        {w.VisualButtonEx3, twips::rect(5895, 1560, 1215, 735), QStringLiteral("REASTOR")},
        {w.Command1, twips::rect(2460, 2220, 1455, 435), texts::kCommand1Caption},
        {w.Command3, twips::rect(5880, 2460, 855, 495), texts::kCommand3Caption},
        {w.Frame1, twips::rect(240, 0, 5535, 2835), QString()},
        {w.Text4, twips::rect(120, 180, 5295, 2235), QString()},
        {w.Command2, twips::rect(1620, 2460, 975, 315), texts::kCommand2Caption},
        {w.Label1, twips::rect(2760, 60, 1575, 375), QString()},
        {w.Label2, twips::rect(1620, 60, 975, 375), QString()},
        {w.Label3, twips::rect(2040, 1140, 1575, 375), QString()},
    };
    for (const auto& [widget, where, caption] : controls) {
        EXPECT_EQ(widget->geometry(), where) << widget->objectName().toStdString();
        // Push buttons also have their captions checked.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), caption) << widget->objectName().toStdString();
        }
    }
    // Text4 and Command2 sit inside Frame1, so their rects above are relative to the frame.
    EXPECT_EQ(w.Text4->parentWidget(), w.Frame1);
    EXPECT_EQ(w.Command2->parentWidget(), w.Frame1);
    EXPECT_TRUE(w.Text1->text().isEmpty());
    EXPECT_TRUE(w.Text2->text().isEmpty());
    EXPECT_EQ(w.Skin1->loadedFileName(), QStringLiteral("office2007.skn"));
    EXPECT_FALSE(w.styleSheet().isEmpty());
}

TEST_F(Maintenance, HelpPanelHoldsTheFortyLinesAndOpensAndCloses) {
    Frmbackup& w = loadBackup();
    EXPECT_FALSE(w.Frame1->isVisible());
    ASSERT_EQ(texts::kHelpLines.size(), 40);
    // 40 lines joined by 39 newlines plus one trailing newline give the 40 counted below.
    EXPECT_EQ(w.Text4->toPlainText(), texts::kHelpLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(w.Text4->toPlainText().count(QLatin1Char('\n')), 40);
    w.Command3->click();
    EXPECT_TRUE(w.Frame1->isVisible());
    w.Command2->click();
    EXPECT_FALSE(w.Frame1->isVisible());
    EXPECT_TRUE(modal.calls.empty());
}

TEST_F(Maintenance, DateIsOfTheOpeningDayAndTheClockKeepsTicking) {
    setNow(QDateTime(QDate(2014, 11, 2), QTime(9, 5, 41)));
    Frmbackup& w = loadBackup();
    // Both date labels show the opening day in the expected form.
    EXPECT_EQ(w.Label1->text(), QStringLiteral("1393.8.11"));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("1393.8.11"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("9.05"));
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);

    // A day later, the timer slot is called directly: the clock label follows, while the date
    // labels keep the opening day.
    setNow(QDateTime(QDate(2014, 11, 3), QTime(14, 30)));
    w.Timer1_Timer();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("14.30"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("1393.8.11"));
}

TEST_F(Maintenance, ClockTextHasNoLeadingZeroOnTheHourAndTwoDigitsOfMinutes) {
    const std::vector<std::pair<QTime, QString>> cases = {{QTime(9, 5), QStringLiteral("9.05")},
                                                          {QTime(14, 30), QStringLiteral("14.30")},
                                                          {QTime(0, 0), QStringLiteral("0.00")},
                                                          {QTime(23, 59, 59), QStringLiteral("23.59")}};
    for (const auto& [time, text] : cases) {
        // The hour has no leading zero and the minutes have two digits; seconds are dropped, so
        // 23:59:59 gives 23.59.
        EXPECT_EQ(pentarix::backupClockText(QDateTime(QDate(2020, 1, 1), time)), text);
    }
}

TEST_F(Maintenance, SaveDialogProposesANameOfTheOpeningDayAndTheClockOfThePress) {
    setNow(QDateTime(QDate(2014, 11, 2), QTime(9, 5)));
    Frmbackup& w = loadBackup();
    // The clock moves before the press, and Timer1_Timer puts the new time in the label that the
    // proposed name uses.
    setNow(QDateTime(QDate(2014, 11, 3), QTime(14, 30)));
    w.Timer1_Timer();
    const QString chosen = backupsFolder() + QStringLiteral("/mine.mdbB");
    // The scripted save dialog answers with a file in Back.
    modal.fileAnswers = {chosen};
    w.b1->click();

    ASSERT_EQ(host.requests.size(), 1u);
    const auto& request = host.requests.front();
    // The proposed name joins the opening day's date and the clock at the press.
    EXPECT_EQ(request.fileName, QStringLiteral("در تاريخ1393.8.11 ساعت)14.30).mdbB"));
    EXPECT_EQ(QDir(request.directory), QDir(backupsFolder()));
    EXPECT_EQ(request.filter, QStringLiteral("Database Backup (*.mdbB)"));
    // Back exists by the time the dialog is asked.
    EXPECT_TRUE(QFileInfo(backupsFolder()).isDir());
    EXPECT_EQ(modal.count(Kind::SaveFile), 1);
    EXPECT_EQ(w.Text1->text(), chosen);

    // The one dialog keeps its name: the open dialog shows it next.
    w.b2->click();
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(modal.count(Kind::OpenFile), 1);
    // The open dialog is offered only the file name of the earlier choice, not its folder.
    EXPECT_EQ(host.requests.back().fileName, QStringLiteral("mine.mdbB"));
    EXPECT_EQ(w.Text2->text(), chosen);
}

TEST_F(Maintenance, CancellingTheDialogsPutsWhatTheDialogHoldsOrNothing) {
    setNow(QDateTime(QDate(2014, 11, 2), QTime(9, 5)));
    Frmbackup& w = loadBackup();
    // The open dialog holds no name yet: the box stays as it was.
    w.Text2->setText(QStringLiteral("typed.mdbB"));
    w.b2->click();
    // With no file answer queued, the scripted dialog returns nothing, as a cancel does.
    EXPECT_EQ(host.requests.back().fileName, QString());
    EXPECT_EQ(w.Text2->text(), QStringLiteral("typed.mdbB"));
    // The save dialog holds the proposed name in the proposed folder.
    w.b1->click();
    // Both sides go through cleanPath, so doubled or trailing slashes cannot change the
    // comparison.
    EXPECT_EQ(QDir::cleanPath(w.Text1->text()),
              QDir::cleanPath(QDir(backupsFolder()).absoluteFilePath(host.requests.back().fileName)));
    EXPECT_EQ(host.requests.back().fileName, QStringLiteral("در تاريخ1393.8.11 ساعت)9.05).mdbB"));
    EXPECT_FALSE(modal.ended());
}

// The real file dialog of the two "---" buttons: Persian headers, sizes,
// kinds and dates; columns wide enough for their headers and contents; the
// dialog inside the screen; the file accepted comes back to the window.
std::string shownRect(const QRect& r) {
    // x,y widthxheight, for failure messages.
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

struct FileDialogCase {
    const char* name;
    // Member pointers to the button to press and to the box that must receive the chosen path.
    QPushButton* Frmbackup::*button;
    QLineEdit* Frmbackup::*box;
};

class BackupFileDialog : public Maintenance, public ::testing::WithParamInterface<FileDialogCase> {
protected:
    // Qt's file dialog keeps its columns and places among the user's
    // settings; each case starts from none and leaves the user's alone.
    BackupFileDialog() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path()); }
    // Points the native user settings back at the standard location once the case ends.
    ~BackupFileDialog() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    // Checks the dialog once the folder's entries have arrived, then takes
    // the old backup.
    static void checkAndAccept(QDialog* dialog) {
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        const QAbstractItemModel* entries = list->model();
        // The row of the entry with that name under the list's root, or -1.
        const auto row = [&](const QString& name) {
            for (int r = 0; r < entries->rowCount(list->rootIndex()); ++r) {
                if (entries->index(r, 0, list->rootIndex()).data().toString() == name) return r;
            }
            return -1;
        };
        const auto cell = [&](int r, int column) {
            return entries->index(r, column, list->rootIndex()).data().toString();
        };
        // Waits until the old backup and the monthly folder are listed and the file's size column
        // has text; entries arrive after the dialog shows.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const int file = row(QStringLiteral("old.mdbB"));
            return file >= 0 && row(QStringLiteral("monthly")) >= 0 && !cell(file, 1).isEmpty();
        }));
        QTest::qWait(50); // the columns follow the entries on the next pass
        expectPersianColumns(list, row(QStringLiteral("old.mdbB")), row(QStringLiteral("monthly")));
        // The dialog's whole frame must fit in the primary screen's available area.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(room.contains(dialog->frameGeometry()))
            << shownRect(dialog->frameGeometry()) << " outside " << shownRect(room);
        // The operator types the old backup's name and accepts.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("old.mdbB"));
        dialog->accept();
        // Still visible after accept() means the dialog did not take the name: the failure is
        // recorded and reject() closes it so the modal run ends.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog refused the file";
            dialog->reject();
        }
    }

    static void expectPersianColumns(QTreeView* list, int file, int folder) {
        // Latin letters or ASCII digits; any in a header or cell checked below fails.
        static const QRegularExpression latin(QStringLiteral("[A-Za-z0-9]"));
        // The Persian digits U+06F0 through U+06F9.
        static const QRegularExpression persianDigit(QStringLiteral("[\u06F0-\u06F9]"));
        const QAbstractItemModel* entries = list->model();
        const auto cell = [&](int r, int column) {
            return entries->index(r, column, list->rootIndex()).data().toString();
        };
        QHeaderView* header = list->header();
        // In the windows' face, though the backup window's skin reaches the dialog.
        EXPECT_EQ(QFontInfo(header->font()).family(), QStringLiteral("Nazli"));
        EXPECT_EQ(QFontInfo(list->font()).family(), QStringLiteral("Nazli"));
        // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so it is
        // called through the base pointer; the call still reaches the tree view's override.
        const QAbstractItemView* view = list; // the list's own measure, protected in its class
        for (int column = 0; column < 4; ++column) {
            const QString caption = entries->headerData(column, Qt::Horizontal).toString();
            EXPECT_FALSE(caption.isEmpty());
            EXPECT_FALSE(caption.contains(latin)) << caption.toStdString();
            // Each column is at least as wide as its header and as its widest shown content.
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << caption.toStdString();
            EXPECT_GE(header->sectionSize(column), view->sizeHintForColumn(column)) << caption.toStdString();
        }
        // The kind of a file names its suffix; nothing else is Latin.
        for (const QString& shown : {cell(file, 1), cell(file, 3), cell(folder, 2), cell(folder, 3)}) {
            EXPECT_FALSE(shown.contains(latin)) << shown.toStdString();
        }
        EXPECT_FALSE(cell(file, 2).contains(QStringLiteral("File"))) << cell(file, 2).toStdString();
        // The file's size and date are written with Persian digits.
        EXPECT_TRUE(cell(file, 1).contains(persianDigit)) << cell(file, 1).toStdString();
        EXPECT_TRUE(cell(file, 3).contains(persianDigit)) << cell(file, 3).toStdString();
    }
};

TEST_P(BackupFileDialog, IsPersianWithWholeColumnsAndGivesTheChosenFile) {
    const QString old = QDir(backupsFolder()).filePath(QStringLiteral("old.mdbB"));
    // mkpath makes Back and Back/monthly in one call.
    ASSERT_TRUE(QDir().mkpath(QDir(backupsFolder()).filePath(QStringLiteral("monthly"))));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), old));
    Frmbackup& w = loadBackup();
    // Runs checkAndAccept on the dialog that opens over the window.
    pentarix::test::WhenDialogShown answer(&w, &BackupFileDialog::checkAndAccept);
    // With the host cleared, the click opens the real dialog; the host is set again for the rest
    // of the test and the fixture's teardown.
    pentarix::platform::setModalHost(nullptr);
    (w.*GetParam().button)->click();
    pentarix::platform::setModalHost(&host);
    // Absolute paths are compared, so the form of the path the dialog returns does not matter.
    EXPECT_EQ(QFileInfo((w.*GetParam().box)->text()).absoluteFilePath().toStdString(),
              QFileInfo(old).absoluteFilePath().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Buttons, BackupFileDialog,
                         ::testing::Values(FileDialogCase{"save", &Frmbackup::b1, &Frmbackup::Text1},
                                           FileDialogCase{"open", &Frmbackup::b2, &Frmbackup::Text2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Maintenance, BackupWritesTheDatabaseBytesAndEndsTheProgram) {
    folder.addExaminee(QStringLiteral("12"));
    Frmbackup& w = loadBackup();
    const QString target = folder.filePath(QStringLiteral("b.mdbB"));
    w.Text1->setText(target);
    // No file exists at the target, so no replace question comes first.
    w.VisualButtonEx2->click();
    EXPECT_EQ(bytesOf(target), bytesOf(folder.databasePath()));
    expectOneMessage(texts::kBackupDone, QString(), style::kOk);
    EXPECT_TRUE(modal.ended());
    // The end of the program is the last call, after the box.
    EXPECT_EQ(modal.calls.back().kind, Kind::End);
}

TEST_F(Maintenance, BackupOverAnExistingFileAsksAndReplacesItOnlyOnYes) {
    Frmbackup& w = loadBackup();
    const QString target = folder.filePath(QStringLiteral("old.mdbB"));
    const QByteArray old(200000, 'o');
    writeBytes(target, old);
    w.Text1->setText(target);

    w.VisualButtonEx2->click(); // no answer queued: No
    // The question, then the refusal; the 200000-byte old target stays.
    ASSERT_EQ(modal.count(Kind::Message), 2);
    EXPECT_EQ(modal.calls[0].text, texts::kReplaceQuestion);
    EXPECT_EQ(modal.calls[0].style, style::kYesNo);
    EXPECT_EQ(modal.calls[0].title, QString());
    EXPECT_EQ(modal.calls[1].text, texts::kReplaceRefused);
    EXPECT_EQ(modal.calls[1].style, style::kIconInformation | style::kRightToLeftReading);
    EXPECT_EQ(bytesOf(target), old);
    EXPECT_FALSE(modal.ended());
    EXPECT_TRUE(w.isVisible());

    modal.clear();
    modal.messageAnswers = {answer::kYes};
    w.VisualButtonEx2->click();
    // With Yes queued, the question is followed by the done box and the target is replaced.
    EXPECT_EQ(modal.messages(), QStringList({texts::kReplaceQuestion, texts::kBackupDone}));
    EXPECT_EQ(bytesOf(target), bytesOf(folder.databasePath()));
    EXPECT_TRUE(modal.ended());
}

TEST_F(Maintenance, EmptyPathsAreRefusedAndTouchNoFile) {
    Frmbackup& w = loadBackup();
    const QByteArray database = bytesOf(folder.databasePath());
    // The folder's entries before the clicks; an empty path must create no file.
    const QStringList files = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    w.VisualButtonEx2->click();
    expectOneMessage(texts::kBackupPathMissing, texts::kErrorTitle, 1048624);
    modal.clear();
    w.VisualButtonEx3->click();
    expectOneMessage(texts::kRestorePathMissing, texts::kErrorTitle, 1048624);
    EXPECT_EQ(bytesOf(folder.databasePath()), database);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files);
    EXPECT_FALSE(modal.ended());
}

TEST_F(Maintenance, FailedBackupKeepsTheWindowOpenWithItsBoxes) {
    Frmbackup& w = loadBackup();
    const QString target = folder.filePath(QStringLiteral("missing folder/b.mdbB"));
    w.Text1->setText(target);
    w.VisualButtonEx2->click();
    ASSERT_EQ(modal.count(Kind::Message), 1);
    EXPECT_TRUE(modal.calls[0].text.startsWith(texts::kCopyFailed + QLatin1Char('\n')));
    EXPECT_FALSE(modal.ended());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Text1->text(), target);
    // Every button is usable again after the failure.
    for (QPushButton* button : {w.b1, w.b2, w.VisualButtonEx2, w.VisualButtonEx3, w.Command1}) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
}

TEST_F(Maintenance, RestoreIsAskedAndOnlyYesReplacesTheDatabase) {
    const QString backup = folder.filePath(QStringLiteral("before.mdbB"));
    // old goes into the backup; new is added after it.
    folder.addExaminee(QStringLiteral("old"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), backup));
    folder.addExaminee(QStringLiteral("new"));
    const QByteArray current = bytesOf(folder.databasePath());
    // A journal of the replaced file must not outlive it.
    writeBytes(folder.databasePath() + QStringLiteral("-journal"), QByteArray(512, '\0'));

    Frmbackup& w = loadBackup();
    w.Text2->setText(backup);
    w.VisualButtonEx3->click(); // No
    // The question, then the refusal; the database keeps its current bytes.
    EXPECT_EQ(modal.messages(), QStringList({texts::kRestoreQuestion, texts::kRestoreRefused}));
    EXPECT_EQ(modal.calls[0].style, style::kYesNo);
    EXPECT_EQ(modal.calls[1].style, style::kOk);
    EXPECT_EQ(bytesOf(folder.databasePath()), current);
    EXPECT_FALSE(modal.ended());

    modal.clear();
    modal.messageAnswers = {answer::kYes};
    w.VisualButtonEx3->click();
    EXPECT_EQ(modal.messages(), QStringList({texts::kRestoreQuestion, texts::kRestoreDone}));
    EXPECT_EQ(modal.calls[1].style, style::kOk);
    EXPECT_EQ(modal.calls[1].title, QString());
    EXPECT_TRUE(modal.ended());
    // After Yes the database holds the backup's bytes, the journal is gone, and only old is read.
    EXPECT_EQ(bytesOf(folder.databasePath()), bytesOf(backup));
    EXPECT_FALSE(QFile::exists(folder.databasePath() + QStringLiteral("-journal")));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT group_concat(Code) FROM IDE")), QStringLiteral("old"));
}

// The program's own store holds the database open while the operator
// restores a backup over it: the restore replaces the file all the same
// (Windows refuses to replace a file that is open), and the store then reads
// the restored records, never the replaced ones.
TEST_F(Maintenance, RestoreUnderTheOpenStoreReplacesTheFileAndTheStoreReadsIt) {
    const QString backup = folder.filePath(QStringLiteral("before.mdbB"));
    folder.addExaminee(QStringLiteral("old"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), backup));
    folder.addExaminee(QStringLiteral("new"));
    // A store on the default path, opened before the restore and holding the database open.
    const auto store = pentarix::DataStore::of(pentarix::DataStore::defaultPath());
    const auto& ide = store->table(QStringLiteral("IDE"));
    // Two examinees, old and new, before the restore.
    ASSERT_EQ(store->head(ide, store->version(ide)).count, 2);

    Frmbackup& w = loadBackup();
    w.Text2->setText(backup);
    modal.messageAnswers = {answer::kYes};
    w.VisualButtonEx3->click();
    EXPECT_EQ(modal.messages(), QStringList({texts::kRestoreQuestion, texts::kRestoreDone}));
    EXPECT_EQ(bytesOf(folder.databasePath()), bytesOf(backup));
    // The version is read again after the restore; the rows at it must be the backup's one
    // examinee.
    std::uint64_t version = store->version(ide);
    EXPECT_EQ(store->rows(ide, version)->size(), 1);
}

// The numbers written in a text, whole.
QStringList numbersIn(const QString& text) {
    QStringList numbers;
    // Only runs of ASCII digits count.
    auto it = QRegularExpression(QStringLiteral("[0-9]+")).globalMatch(text);
    while (it.hasNext())
        numbers << it.next().captured(0);
    return numbers;
}

// A backup of seven examinees made on 4 May 2024 at 9.41 (15 Ordibehesht
// 1403), over a database of eight.
QString backupOfSeven(const AppFolder& folder) {
    for (int i = 0; i < 7; ++i)
        folder.addExaminee(QStringLiteral("old%1").arg(i));
    const QString backup = folder.filePath(QStringLiteral("seven.mdbB"));
    EXPECT_TRUE(QFile::copy(folder.databasePath(), backup));
    folder.addExaminee(QStringLiteral("new"));
    QFile file(backup);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    // A fixed modification time, which the question's detail reports and which reading must not
    // change.
    EXPECT_TRUE(
        file.setFileTime(QDateTime(QDate(2024, 5, 4), QTime(9, 41)), QFileDevice::FileModificationTime));
    return backup;
}

TEST_F(Maintenance, RestoreQuestionNamesTheBackupsDayAndExamineesAgainstTheCurrentOnes) {
    const QString backup = backupOfSeven(folder);
    const QByteArray bytes = bytesOf(backup);
    Frmbackup& w = loadBackup();
    w.Text2->setText(backup);
    w.VisualButtonEx3->click(); // No
    ASSERT_EQ(modal.messages(), QStringList({texts::kRestoreQuestion, texts::kRestoreRefused}));
    const QString detail = modal.calls[0].detail;
    EXPECT_EQ(modal.calls[0].style, style::kYesNo);
    // The expected date and time texts of the backup's modification moment.
    EXPECT_TRUE(detail.contains(QStringLiteral("1403/02/15"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("9:41"))) << detail.toStdString();
    const QStringList numbers = numbersIn(detail);
    EXPECT_TRUE(numbers.contains(QStringLiteral("7"))) << detail.toStdString();
    EXPECT_TRUE(numbers.contains(QStringLiteral("8"))) << detail.toStdString();
    // The backup's count comes first: its first 7 stands before the last 8.
    EXPECT_LT(detail.indexOf(QStringLiteral("7")), detail.lastIndexOf(QStringLiteral("8")))
        << "the backup's first";
    // Read, not written: the backup and its folder are as they were.
    EXPECT_EQ(bytesOf(backup), bytes);
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral("-journal")));
    EXPECT_EQ(QFileInfo(backup).lastModified(), QDateTime(QDate(2024, 5, 4), QTime(9, 41)));
}

// A backup that cannot be read as one is still asked about (the question is
// the operator's), and the box says what is wrong with it instead of a count.
struct UnreadableBackup {
    const char* name;
    std::function<QString(const AppFolder&)> make;
    QString words;
};

class RestoreQuestionOfAnUnreadableBackup : public Maintenance,
                                            public ::testing::WithParamInterface<UnreadableBackup> {};

TEST_P(RestoreQuestionOfAnUnreadableBackup, SaysWhatIsWrongAndCountsTheCurrentOnes) {
    // Eight current examinees, so the count 8 can be found in the detail.
    for (int i = 0; i < 8; ++i)
        folder.addExaminee(QStringLiteral("now%1").arg(i));
    const QString backup = GetParam().make(folder);
    const QByteArray bytes = bytesOf(backup);
    const QByteArray current = bytesOf(folder.databasePath());
    Frmbackup& w = loadBackup();
    w.Text2->setText(backup);
    w.VisualButtonEx3->click(); // No
    ASSERT_EQ(modal.messages(), QStringList({texts::kRestoreQuestion, texts::kRestoreRefused}));
    const QString detail = modal.calls[0].detail;
    EXPECT_TRUE(detail.contains(GetParam().words)) << detail.toStdString();
    EXPECT_TRUE(numbersIn(detail).contains(QStringLiteral("8"))) << detail.toStdString();
    EXPECT_EQ(bytesOf(backup), bytes);
    EXPECT_EQ(bytesOf(folder.databasePath()), current);
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral("-journal")));
}

// A backup whose examinees' table and its index have their first pages
// overwritten.
QString damagedExamineeTable(const AppFolder& folder) {
    const QString path = folder.filePath(QStringLiteral("broken.mdbB"));
    QFile::copy(QStringLiteral(PENTARIX_DELIVERED_DB), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    std::vector<qint64> roots;
    qint64 pageSize = 0;
    {
        auto connection = pentarix::sql::Connection::open(path.toStdString());
        // Three rows, so the table and its index hold entries.
        connection.exec("INSERT INTO IDE (Code) VALUES ('b1'), ('b2'), ('b3')");
        // Every sqlite_master entry for IDE, the table and its index, each with a root page.
        pentarix::sql::Statement page(connection,
                                      "SELECT rootpage FROM sqlite_master WHERE tbl_name = 'IDE'");
        while (page.step())
            roots.push_back(page.columnInt64(0));
        pentarix::sql::Statement size(connection, "PRAGMA page_size");
        EXPECT_TRUE(size.step());
        pageSize = size.columnInt64(0);
    }
    EXPECT_EQ(roots.size(), 2u) << "the table and the index of its codes";
    QByteArray bytes = bytesOf(path);
    for (const qint64 root : roots) {
        // Page n covers bytes (n − 1) × size up to n × size; with 4096-byte pages, root page 3 is
        // bytes 8192 through 12287.
        for (qint64 i = (root - 1) * pageSize; i < root * pageSize; ++i)
            bytes[i] = '\x5a';
    }
    writeBytes(path, bytes);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreQuestionOfAnUnreadableBackup,
    ::testing::Values(
        UnreadableBackup{"TextFile",
                         [](const AppFolder& f) {
                             return fileWith(f, "notes.mdbB",
                                             QStringLiteral("یادداشت\n").repeated(2000).toUtf8());
                         },
                         QStringLiteral("بانک اطلاعاتی نیست")},
        UnreadableBackup{"DamagedExamineeTable", damagedExamineeTable, QStringLiteral("آسیب")},
        UnreadableBackup{"AnotherProgramsDatabase",
                         [](const AppFolder& f) {
                             const QString path = f.filePath(QStringLiteral("other.mdbB"));
                             auto other = pentarix::sql::Connection::create(path.toStdString());
                             other.exec("CREATE TABLE Customers(Id INTEGER, Name TEXT)");
                             return path;
                         },
                         QStringLiteral("این برنامه نیست")},
        UnreadableBackup{"MissingFile",
                         [](const AppFolder& f) { return f.filePath(QStringLiteral("gone.mdbB")); },
                         QStringLiteral("پیدا نشد")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Maintenance, WhileACopyRunsNothingStartsAnotherNorWritesNorCloses) {
    const QString backup = folder.filePath(QStringLiteral("b.mdbB"));
    Frmbackup& w = loadBackup();
    w.Text1->setText(backup);
    std::vector<bool> enabled;
    int writeResult = SQLITE_OK;
    bool copyingSeen = false;
    bool stayed = false;
    // A zero-delay timer, which fires only while the copy lets events run; everything inside sees
    // the window mid-copy.
    QTimer::singleShot(0, &w, [&] {
        copyingSeen = w.copying();
        for (QPushButton* button : {w.b1, w.b2, w.VisualButtonEx2, w.VisualButtonEx3, w.Command1}) {
            enabled.push_back(button->isEnabled());
        }
        // A close, a restore click and a write to the database, each tried while the copy runs.
        w.close();
        stayed = !w.isUnloaded();
        w.VisualButtonEx3_Click();
        auto writer = pentarix::sql::Connection::open(folder.databasePath().toStdString());
        // A busy timeout of 0 makes the writer fail at once instead of waiting for the lock.
        sqlite3_busy_timeout(writer.handle(), 0);
        writeResult = sqlite3_exec(writer.handle(), "INSERT INTO Answer (Code) VALUES ('during')", nullptr,
                                   nullptr, nullptr);
    });
    const QByteArray database = bytesOf(folder.databasePath());
    // The bytes are read before the copy; the backup must equal them.
    w.VisualButtonEx2->click();

    EXPECT_TRUE(copyingSeen);
    // All five buttons were disabled during the copy.
    EXPECT_EQ(enabled, std::vector<bool>(5, false));
    EXPECT_TRUE(stayed);
    // Masking with 0xff keeps the primary SQLite result code of an extended one.
    EXPECT_EQ(writeResult & 0xff, SQLITE_BUSY);
    EXPECT_EQ(bytesOf(backup), database);
    // Only the backup's own box: the restore clicked during the copy showed nothing.
    EXPECT_EQ(modal.messages(), QStringList({texts::kBackupDone}));
    EXPECT_FALSE(w.copying());
}

TEST_F(Maintenance, ClosingTheBackupWindowEndsTheProgram) {
    // Once by the exit button, once by the close box, each on a freshly loaded window.
    for (const bool byButton : {true, false}) {
        modal.clear();
        Frmbackup& w = loadBackup();
        if (byButton)
            w.Command1->click();
        else
            w.close();
        EXPECT_TRUE(modal.ended()) << (byButton ? "exit button" : "close box");
        EXPECT_FALSE(pentarix::isLoaded<Frmbackup>());
    }
}

// The failure box as the operator sees it, on the real dialogs.
TEST(BackupMessages, CopyFailureShowsACriticalRightToLeftBox) {
    // No fixture and no scripted host, so the real box is shown.
    AppFolder folder;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // After 50 ms the active modal widget should be the box; its text, icon and direction are read
    // and Ok is clicked. If no box is up yet, nothing is read and the checks below fail.
    QTimer::singleShot(50, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        icon = box->icon();
        direction = box->layoutDirection();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(pentarix::CopyFileInChunks(folder.filePath(QStringLiteral("none")),
                                         folder.filePath(QStringLiteral("t"))),
              0);
    EXPECT_TRUE(text.startsWith(texts::kCopyFailed));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(direction, Qt::RightToLeft);
}

// --- The exit dialog.

void moveOver(QWidget* widget) {
    // A move with no button at (2,2) in the widget, delivered directly rather than queued.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void clickOn(QWidget* widget) {
    // A left-button press and then a release at (5,5); the release holds no buttons.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &click);
    }
}

exitpro& showExit() {
    // Places the dialog at 5000, 1500 twips.
    pentarix::showExitDialog(5000, 1500);
    return pentarix::form<exitpro>();
}

TEST_F(Maintenance, ExitDialogLooksAsDesigned) {
    exitpro& d = showExit();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), exit_texts::kCaption);
    EXPECT_EQ(d.size(), twips::size(4575, 3360));
    EXPECT_EQ(d.pos(), twips::point(5000, 1500));
    // The colours as drawn, at the margins of the dialog and of the check box.
    EXPECT_EQ(d.grab().toImage().pixelColor(3, 3), QColor(0, 192, 192));
    const QImage check = d.Check1->grab().toImage();
    EXPECT_EQ(check.pixelColor(check.width() / 3, 1), QColor(192, 255, 255));
    EXPECT_EQ(d.Label1->text(), exit_texts::kLabel1Caption);
    EXPECT_EQ(d.Label1->geometry(), twips::rect(360, 480, 3552, 1032));
    EXPECT_EQ(d.Check1->text(), exit_texts::kCheck1Caption);
    EXPECT_EQ(d.Check1->geometry(), twips::rect(840, 1440, 2475, 375));
    EXPECT_FALSE(d.Check1->isChecked());
    EXPECT_EQ(d.Check1->palette().color(QPalette::WindowText), QColor(128, 64, 64));
    EXPECT_NE(d.Check1->focusPolicy(), Qt::NoFocus);
    for (QLabel* picture : {d.k1, d.k2})
        EXPECT_EQ(picture->geometry(), twips::rect(2460, 2220, 1440, 525));
    for (QLabel* picture : {d.C1, d.C2})
        EXPECT_EQ(picture->geometry(), twips::rect(360, 2220, 1440, 525));
    for (QLabel* picture : {d.k1, d.k2, d.C1, d.C2}) {
        EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
        EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
        // Each picture has its own cursor made from a bitmap.
        EXPECT_EQ(picture->cursor().shape(), Qt::BitmapCursor);
        EXPECT_FALSE(picture->cursor().pixmap().isNull());
    }
    EXPECT_TRUE(d.k1->isVisible());
    EXPECT_TRUE(d.C1->isVisible());
    // Only the plain pictures show at first; the lit ones wait for the mouse.
    EXPECT_FALSE(d.k2->isVisible());
    EXPECT_FALSE(d.C2->isVisible());
    for (QTimer* timer : {d.Timer2, d.Timer3, d.tmCaptionAnimate}) {
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 500);
    }
}

TEST_F(Maintenance, PicturesLightUpUnderTheMouseUntilItCrossesTheBackground) {
    exitpro& d = showExit();
    struct Hover {
        QLabel* plain;
        QLabel* lit;
    };
    // Each pair: the plain picture and the lit one that takes its place.
    for (const Hover& hover : {Hover{d.k1, d.k2}, Hover{d.C1, d.C2}}) {
        moveOver(hover.plain);
        EXPECT_FALSE(hover.plain->isVisible()) << hover.plain->objectName().toStdString();
        EXPECT_TRUE(hover.lit->isVisible());
        // The lit picture, the question and the check box leave it lit.
        for (QWidget* other : {static_cast<QWidget*>(hover.lit), static_cast<QWidget*>(d.Label1),
                               static_cast<QWidget*>(d.Check1)}) {
            moveOver(other);
            EXPECT_TRUE(hover.lit->isVisible()) << other->objectName().toStdString();
        }
        // A move over the dialog's own background brings the plain picture back.
        moveOver(&d);
        EXPECT_TRUE(hover.plain->isVisible());
        EXPECT_FALSE(hover.lit->isVisible());
    }
}

TEST_F(Maintenance, ConfirmingWithoutTheBoxEndsTheProgramAndOnlyTheLitPictureClicks) {
    exitpro& d = showExit();
    // A click on the plain picture does nothing.
    clickOn(d.k1);
    EXPECT_FALSE(modal.ended());
    // Hovering swaps in the lit picture, whose click confirms.
    moveOver(d.k1);
    clickOn(d.k2);
    EXPECT_TRUE(modal.ended());
    EXPECT_FALSE(pentarix::isLoaded<Frmbackup>());
}

TEST_F(Maintenance, ConfirmingWithTheBoxHandsOverToTheBackupWindow) {
    exitpro& d = showExit();
    d.Check1->setFocus();
    // Space on the focused box checks it, as a keyboard would.
    QTest::keyClick(d.Check1, Qt::Key_Space);
    ASSERT_TRUE(d.Check1->isChecked());
    moveOver(d.k1);
    clickOn(d.k2);
    EXPECT_FALSE(modal.ended());
    ASSERT_TRUE(pentarix::isLoaded<Frmbackup>());
    EXPECT_TRUE(pentarix::form<Frmbackup>().isVisible());
    EXPECT_TRUE(pentarix::isLoaded<exitpro>());
    // The exit dialog stays loaded but hidden while the backup window is up.
    EXPECT_FALSE(d.isVisible());
    // The backup window's exit button then ends the program.
    pentarix::form<Frmbackup>().Command1->click();
    EXPECT_TRUE(modal.ended());
}

TEST_F(Maintenance, CancellingBringsAFreshMainWindowBack) {
    exitpro& d = showExit();
    moveOver(d.C1);
    clickOn(d.C2);
    EXPECT_FALSE(modal.ended());
    EXPECT_FALSE(pentarix::isLoaded<exitpro>());
    ASSERT_TRUE(pentarix::isLoaded<pentarix::Frm1>());
    pentarix::Frm1& main = pentarix::form<pentarix::Frm1>();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.Text3->text(), QStringLiteral("2"));
    for (QWidget* panel : {main.Frame6, main.Frame8, main.Frame9, main.Frame10})
        EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(main.styleSheet().isEmpty());
}

TEST_F(Maintenance, TitleAlternatesAndTheCheckBoxCaptionFollowsIt) {
    exitpro& d = showExit();
    d.Check1->setChecked(true);
    // Timer slots are called directly rather than waited for.
    d.Timer2_Timer();
    EXPECT_EQ(d.windowTitle(), exit_texts::kTimer2Title);
    EXPECT_FALSE(d.Timer2->isActive());
    EXPECT_TRUE(d.Timer3->isActive());
    d.tmCaptionAnimate_Timer();
    EXPECT_EQ(d.Check1->text(), exit_texts::kTimer2Title);
    d.Timer3_Timer();
    EXPECT_EQ(d.windowTitle(), exit_texts::kTimer3Title);
    EXPECT_TRUE(d.Timer2->isActive());
    EXPECT_FALSE(d.Timer3->isActive());
    d.tmCaptionAnimate_Timer();
    EXPECT_EQ(d.Check1->text(), exit_texts::kTimer3Title);
    EXPECT_TRUE(d.Check1->isChecked());
    // A title too short to read is put back.
    d.setWindowTitle(QStringLiteral("x"));
    d.tmCaptionAnimate_Timer();
    EXPECT_EQ(d.windowTitle(), exit_texts::kTimer2Title);
}

TEST_F(Maintenance, AfterASecondTheTitleAndCaptionAreAlternating) {
    exitpro& d = showExit();
    QStringList titles;
    QStringList captions;
    // Both timers tick every 500 ms; a loaded machine can hold one back for a
    // tick, so the dialog is watched for a few of them.
    QElapsedTimer clock;
    clock.start();
    // Samples every 20 ms for three seconds, skipping the first second and keeping only changes.
    while (clock.elapsed() < 3000) {
        QTest::qWait(20);
        if (clock.elapsed() < 1000) continue;
        if (titles.isEmpty() || titles.back() != d.windowTitle()) titles << d.windowTitle();
        if (captions.isEmpty() || captions.back() != d.Check1->text()) captions << d.Check1->text();
    }
    EXPECT_TRUE(titles.contains(exit_texts::kTimer2Title)) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titles.contains(exit_texts::kTimer3Title));
    EXPECT_TRUE(captions.contains(exit_texts::kTimer2Title));
    EXPECT_TRUE(captions.contains(exit_texts::kTimer3Title));
}

TEST_F(Maintenance, ExitDialogShownAgainStaysShownAndOnlyMoves) {
    // First at 4500, then again at 1500.
    pentarix::showExitDialog(5000, 4500);
    exitpro& d = pentarix::form<exitpro>();
    EXPECT_EQ(d.pos(), twips::point(5000, 4500));
    d.Check1->setChecked(true);
    pentarix::showExitDialog(5000, 1500);
    // The second call reuses the same dialog instance.
    EXPECT_EQ(&pentarix::form<exitpro>(), &d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_EQ(d.pos(), twips::point(5000, 1500));
}

} // namespace
