// Records stay their owner's: every file the program makes that holds them is
// owner-only, every folder it makes for them is closed to others, whatever
// the umask; at start, a database others can reach is closed to them or named.
#include "data/record_view.h"
#include "data/sqlite.h"
#include "maintenance/frmbackup.h"
#include "maintenance/frmbackup_texts.h"
#include "platform/durable_file.h"
#include "platform/fonts.h"
#include "platform/report/preview_window.h"
#include "platform/report/printout.h"
#include "platform/report/report.h"
#include "scoring/list_export.h"
#include "shell/application.h"
#include "shell/application_texts.h"
#include "shell/frm1.h"
#include "support/app_folder.h"
#include "support/scripted_modal.h"
#include "support/small_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using pentarix::Frmbackup;
using pentarix::RecordView;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;
namespace list_export = pentarix::list_export;
namespace report = pentarix::report;
namespace style = pentarix::platform::style;
namespace answer = pentarix::platform::answer;

namespace {

// Owner-only modes: 0600 lets only the owner read and write a file, 0700 lets only the owner into
// a folder. The two below are what a umask of 022 gives by default, 0644 and 0755, and the tests
// set them to stand for records that every account can read.
constexpr mode_t kFile = 0600;
constexpr mode_t kFolder = 0700;
constexpr mode_t kOpenFile = 0644;
constexpr mode_t kOpenFolder = 0755;

// The permission bits, the link itself when path is one; nothing when missing.
std::optional<mode_t> modeOf(const QString& path) {
    struct stat info {};
    // lstat, not stat, so a link is reported as itself rather than as the file it points to; a
    // path that cannot be read returns nullopt, which the journal checks use for "no file".
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits: a regular file's 0100600 becomes 0600.
    return info.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    // chmod follows links. The assertion names the path, so a failure shows which of several paths
    // could not be changed.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing two missing files passes.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// A file of the default kind, as another program or an earlier version left it.
void writeOpenFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // The mode is set after closing, so the file ends up 0644 whatever the umask was and whatever
    // mode an earlier file at the path had.
    setMode(path, kOpenFile);
}

// The usual umask of a desktop session, which lets every user read what a
// program makes; the test's own is put back afterwards.
class UsualUmask {
public:
    // umask() returns the mask it replaces, and that mask is kept for the destructor. Under 022, a
    // file asked for with 0666 is made 0644.
    UsualUmask() : previous_(::umask(022)) {}
    ~UsualUmask() { ::umask(previous_); }
    UsualUmask(const UsualUmask&) = delete;
    UsualUmask& operator=(const UsualUmask&) = delete;

private:
    mode_t previous_;
};

// A child process that starts with the usual umask.
void withUsualUmask(QProcess& process) {
    // The modifier runs in the child before the program starts, so the child gets 022 whatever
    // umask the test process has at that moment.
    process.setChildProcessModifier([] { ::umask(022); });
}

class PrivateRecords : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the shared forms are discarded
    // while the folder and the scripted answers still exist.
    ~PrivateRecords() override { pentarix::FormSlotBase::discardAll(); }

public:
    QString databaseFolder() const { return QFileInfo(folder.databasePath()).absolutePath(); }
    // The engine names its rollback journal after the database with "-journal" appended, in the
    // same folder.
    QString journal() const { return folder.databasePath() + QStringLiteral("-journal"); }

    // Opens the records to other users as an earlier version or another
    // program left them.
    void openFile(mode_t mode) { setMode(folder.databasePath(), mode); }
    // 0755 lets every account list and enter the database's folder.
    void openFolder() { setMode(databaseFolder(), kOpenFolder); }
    // Not a hot journal: its first byte is zero, and the engine leaves it be.
    void openJournal() { writeOpenFile(journal(), QByteArray(512, '\0')); }
    QString backFolder() const { return folder.filePath(pentarix::frmbackup_texts::kBackFolder); }
    QString applicationFolder() const { return folder.path(); }
    // The qualified call reaches the free function; an unqualified name here would find this
    // member and call itself. The member is there so the OpenCase lambdas, which get only a
    // PrivateRecords&, can set modes.
    static void setMode(const QString& path, mode_t mode) { ::setMode(path, mode); }

protected:
    // Declared first, so the umask of 022 is already in force when AppFolder makes its files, and
    // it is put back only after everything else is gone.
    UsualUmask umask;
    AppFolder folder;
    ScriptedModal modal;
};

// --- The build's copy of the delivered database.

// Runs the build's step that puts the delivered database in place.
int installDatabase(const QString& to) {
    QProcess cmake;
    withUsualUmask(cmake);
    // The build's install step is run as a CMake script (-P), with FROM as the delivered database
    // and TO as the destination, under the usual umask.
    cmake.start(QStringLiteral(PENTARIX_CMAKE),
                {QStringLiteral("-DFROM=" PENTARIX_DELIVERED_DB), QStringLiteral("-DTO=") + to,
                 QStringLiteral("-P"), QStringLiteral(PENTARIX_INSTALL_DATABASE)});
    cmake.waitForFinished(60000);
    // A crash or kill returns -1; otherwise the script's exit code is returned, and 0 means it
    // succeeded.
    return cmake.exitStatus() == QProcess::NormalExit ? cmake.exitCode() : -1;
}

TEST_F(PrivateRecords, BuildPutsTheDeliveredDatabaseInAnOwnerOnlyFolder) {
    const QString app = folder.filePath(QStringLiteral("app"));
    // The path lies under a folder that does not exist yet, so the script must make the Pentarix
    // folder itself and give it 0700.
    const QString database = app + QStringLiteral("/Pentarix/Pentarix.mdb");
    ASSERT_EQ(installDatabase(database), 0);
    EXPECT_EQ(bytesOf(database), bytesOf(QStringLiteral(PENTARIX_DELIVERED_DB)));
    EXPECT_EQ(modeOf(database), kFile);
    EXPECT_EQ(modeOf(QFileInfo(database).absolutePath()), kFolder);
    // No temporary copy may remain beside the installed file.
    EXPECT_FALSE(QFile::exists(database + QStringLiteral(".tmp")));

    // A folder that was there already, made by someone else's hand: the file
    // is owner-only all the same, the folder is left to the start's check.
    const QString other = folder.filePath(QStringLiteral("other/Pentarix"));
    ASSERT_TRUE(QDir().mkpath(other));
    // The existing folder is opened to 0755 before the install. Only the file's mode is checked
    // afterwards; the folder's mode is left to the check at start.
    setMode(other, kOpenFolder);
    ASSERT_EQ(installDatabase(other + QStringLiteral("/Pentarix.mdb")), 0);
    EXPECT_EQ(modeOf(other + QStringLiteral("/Pentarix.mdb")), kFile);
}

// --- The engine's journal.

class Journal : public PrivateRecords, public ::testing::WithParamInterface<mode_t> {};

TEST_P(Journal, TakesTheModeOfTheDatabaseFile) {
    setMode(folder.databasePath(), GetParam());
    // The UPDATE inside an open transaction makes the engine write, so a journal exists while the
    // transaction lasts.
    auto connection = pentarix::sql::Connection::open(QFile::encodeName(folder.databasePath()).toStdString());
    connection.exec("BEGIN");
    connection.exec("UPDATE Theme SET Name = 'x'");
    // The journal lives while the transaction is open.
    const std::optional<mode_t> whileWriting = modeOf(journal());
    // The mode is read before ROLLBACK, because the journal can be gone once the transaction ends.
    // The expectation comes after it, so the transaction is closed even when the check fails.
    connection.exec("ROLLBACK");
    EXPECT_EQ(whileWriting, GetParam());
}

// 0600 and 0640: with the group-readable case the journal must copy the database's mode rather
// than be made owner-only on its own.
INSTANTIATE_TEST_SUITE_P(DatabaseModes, Journal, ::testing::Values(mode_t{0600}, mode_t{0640}),
                         [](const auto& info) {
                             return info.param == 0600 ? "owner_only" : "group_readable";
                         });

// --- Backup and restore, through the backup window.

class BackupWindow : public PrivateRecords {
protected:
    Frmbackup& window() {
        // The form is shared between calls, so each test gets the same window and shows it before
        // clicking its buttons.
        Frmbackup& w = pentarix::form<Frmbackup>();
        w.show();
        return w;
    }
};

TEST_F(BackupWindow, ProposedFolderIsMadeOwnerOnlyAndABackupInItToo) {
    const QString target = backFolder() + QStringLiteral("/first.mdbB");
    Frmbackup& w = window();
    // The scripted file dialog answers with a target inside the proposed folder. b1 makes that
    // folder and fills Text1 with the answer; VisualButtonEx2 then writes the backup.
    modal.fileAnswers = {target};
    w.b1->click();
    EXPECT_EQ(modeOf(backFolder()), kFolder);
    ASSERT_EQ(w.Text1->text(), target);
    w.VisualButtonEx2->click();
    ASSERT_TRUE(modal.ended()) << modal.messages().join(u'|').toStdString();
    EXPECT_EQ(bytesOf(target), bytesOf(folder.databasePath()));
    EXPECT_EQ(modeOf(target), kFile);
}

TEST_F(BackupWindow, ProposedFolderLeftOpenByAnEarlierRunIsClosed) {
    ASSERT_TRUE(QDir().mkpath(backFolder()));
    setMode(backFolder(), kOpenFolder);
    // An empty answer stands for a cancelled dialog. The folder left at 0755 by the earlier run
    // must be 0700 even so.
    modal.fileAnswers = {QString()};
    window().b1->click();
    EXPECT_EQ(modeOf(backFolder()), kFolder);
}

TEST_F(BackupWindow, ReplacedBackupThatOthersCouldReadBecomesOwnerOnly) {
    const QString target = folder.filePath(QStringLiteral("old.mdbB"));
    writeOpenFile(target, QByteArray(100000, 'o'));
    Frmbackup& w = window();
    w.Text1->setText(target);
    // The Yes answers the question about replacing the existing backup.
    modal.messageAnswers = {answer::kYes};
    w.VisualButtonEx2->click();
    ASSERT_TRUE(modal.ended()) << modal.messages().join(u'|').toStdString();
    EXPECT_EQ(bytesOf(target), bytesOf(folder.databasePath()));
    EXPECT_EQ(modeOf(target), kFile);
}

struct RestoreCase {
    const char* name;
    mode_t database; // the database file's mode before the restore
};

class Restore : public BackupWindow, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, FromABackupOthersCouldReadLeavesAnOwnerOnlyDatabase) {
    const QString backup = folder.filePath(QStringLiteral("before.mdbB"));
    // The backup is taken after "old" is added and before "new", so the database differs from the
    // backup. Equal bytes afterwards show that the restore really copied the backup over the
    // database.
    folder.addExaminee(QStringLiteral("old"));
    writeOpenFile(backup, bytesOf(folder.databasePath()));
    folder.addExaminee(QStringLiteral("new"));
    setMode(folder.databasePath(), GetParam().database);
    Frmbackup& w = window();
    w.Text2->setText(backup);
    modal.messageAnswers = {answer::kYes};
    w.VisualButtonEx3->click();
    ASSERT_TRUE(modal.ended()) << modal.messages().join(u'|').toStdString();
    EXPECT_EQ(bytesOf(folder.databasePath()), bytesOf(backup));
    EXPECT_EQ(modeOf(folder.databasePath()), kFile);
    // The backup keeps its 0644 mode: only the database written to is made owner-only.
    EXPECT_EQ(modeOf(backup), kOpenFile) << "the backup read from is not the program's to change";
}

INSTANTIATE_TEST_SUITE_P(Databases, Restore,
                         ::testing::Values(RestoreCase{"over_an_owner_only_database", 0600},
                                           RestoreCase{"over_a_database_others_could_read", 0644}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- PDFs of the reports.

struct PdfCase {
    const char* name;
    bool earlierFile; // a file others could read stood at the target
    std::function<bool(report::Report&, const QString& target, ScriptedModal&)> write;
};

bool fromThePreview(report::Report& rep, const QString& target, ScriptedModal& modal) {
    rep.Show();
    modal.fileAnswers = {target};
    rep.preview()->pdfButton->click();
    // Visibility is read before the preview is closed. processEvents lets the close finish before
    // the test goes on.
    const bool shown = rep.preview()->isVisible();
    rep.preview()->close();
    QApplication::processEvents();
    // The one box is the one that names the file saved.
    return shown && modal.messages().size() == 1 &&
           (modal.calls.back().style & 0xF0) == pentarix::platform::style::kIconInformation;
}

bool withoutAPreview(report::Report& rep, const QString& target, ScriptedModal&) {
    return rep.writePdf(target);
}

bool throughAPrinterIntoAFile(report::Report& rep, const QString& target, ScriptedModal&) {
    // The report is printed through a QPrinter set to PDF output into the target, so this path
    // must also end with an owner-only file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    return rep.printout()->print(printer);
}

class Pdf : public PrivateRecords, public ::testing::WithParamInterface<PdfCase> {};

TEST_P(Pdf, IsOwnerOnly) {
    // Three examinees give the report rows to print.
    for (const char* code : {"1", "2", "3"})
        folder.addExaminee(QLatin1String(code));
    RecordView ide(folder.databasePath(), QStringLiteral("IDE"));
    report::Report rep(pentarix::test::smallList());
    rep.setRowSource(ide);
    const QString target = folder.filePath(QStringLiteral("list.pdf"));
    if (GetParam().earlierFile) writeOpenFile(target, "earlier");
    ASSERT_TRUE(GetParam().write(rep, target, modal)) << modal.messages().join(u'|').toStdString();
    // "%PDF" at the start shows that the target holds the new PDF and not the seven bytes of
    // "earlier".
    EXPECT_TRUE(bytesOf(target).startsWith("%PDF"));
    EXPECT_EQ(modeOf(target), kFile);
    // No partial file may remain beside the target once the PDF is written.
    EXPECT_FALSE(QFile::exists(pentarix::platform::PartialFile::partialPathOf(target)));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Pdf,
    ::testing::Values(PdfCase{"saved_from_the_preview", false, fromThePreview},
                      PdfCase{"saved_from_the_preview_over_a_file_others_could_read", true, fromThePreview},
                      PdfCase{"written_without_a_preview", false, withoutAPreview},
                      PdfCase{"printed_into_a_file", false, throughAPrinterIntoAFile},
                      PdfCase{"printed_over_a_file_others_could_read", true, throughAPrinterIntoAFile}),
    [](const auto& info) { return std::string(info.param.name); });

// A partial file is owner-only from the moment it is made, before a page is
// written into it.
TEST_F(PrivateRecords, PartialFileIsOwnerOnlyBeforeItsFirstByte) {
    const QString target = folder.filePath(QStringLiteral("list.pdf"));
    pentarix::platform::PartialFile partial(target);
    ASSERT_TRUE(partial.prepare());
    // Nothing has been written yet, so size 0 with mode 0600 shows the mode was set when the file
    // was made, not after it was filled.
    EXPECT_EQ(modeOf(partial.path()), kFile);
    EXPECT_EQ(QFileInfo(partial.path()).size(), 0);
}

// --- The exports of the list.

struct ExportCase {
    const char* name;
    list_export::Format format;
    bool earlierFile;
};

class Export : public PrivateRecords, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(Export, IsOwnerOnly) {
    const ExportCase& c = GetParam();
    folder.addExaminee(QStringLiteral("1"));
    RecordView ide(folder.databasePath(), QStringLiteral("IDE"));
    const QString target = folder.filePath(
        QStringLiteral("list") + list_export::ending(c.format));
    if (c.earlierFile) writeOpenFile(target, "earlier");
    ASSERT_TRUE(list_export::write(ide, {}, c.format, target).ok());
    // "earlier" is 7 bytes, so a target larger than that is not the earlier file left untouched.
    EXPECT_GT(QFileInfo(target).size(), 7);
    EXPECT_EQ(modeOf(target), kFile);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Export,
    ::testing::Values(ExportCase{"csv", list_export::Format::Csv, false},
                      ExportCase{"csv_over_a_file_others_could_read", list_export::Format::Csv, true},
                      ExportCase{"excel", list_export::Format::Xlsx, false},
                      ExportCase{"excel_over_a_file_others_could_read", list_export::Format::Xlsx, true},
                      ExportCase{"spss", list_export::Format::Sav, false},
                      ExportCase{"spss_over_a_file_others_could_read", list_export::Format::Sav, true}),
    [](const auto& info) { return std::string(info.param.name); });

// In a folder every account may write to, another account watches for the
// partial file and swaps its name for a link to a file of its own the moment
// it appears. The records must never reach that file.
class NameSwapper {
public:
    // IN_CLOEXEC keeps the inotify descriptor out of any process started later. The watch reports
    // each entry created in the folder.
    NameSwapper(const QString& folder, const QString& partialName, const QString& theirs)
        : inotify_(::inotify_init1(IN_CLOEXEC)) {
        ::inotify_add_watch(inotify_, QFile::encodeName(folder).constData(), IN_CREATE);
        const QByteArray partial = QFile::encodeName(QDir(folder).filePath(partialName));
        const QByteArray link = QFile::encodeName(QDir(folder).filePath(QStringLiteral("their-link")));
        const QByteArray target = QFile::encodeName(theirs);
        // The thread copies the encoded names by value and reads this object only through the
        // inotify descriptor and the two flags.
        watcher_ = std::thread([=, this] {
            // The buffer is aligned so it can be read as inotify_event records; 4096 bytes hold
            // several events from one read.
            alignas(inotify_event) char buffer[4096];
            pollfd poll{inotify_, POLLIN, 0};
            while (!stop_.load() && !swapped_.load()) {
                // The 20 ms wait lets the loop see stop_ soon after the destructor sets it.
                if (::poll(&poll, 1, 20) <= 0) continue;
                const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
                for (ssize_t at = 0; at < n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    // Each record is a fixed header followed by len bytes of name, so the offset
                    // moves on by both.
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                    // An event with no name, or with another entry's name, is passed over.
                    if (event->len == 0 || QFile::encodeName(partialName) != event->name) continue;
                    ::symlink(target.constData(), link.constData());
                    // rename puts the link in place of the program's partial file in one step.
                    // swapped_ is set only if that rename succeeded, and the loop ends once it is.
                    swapped_.store(::rename(link.constData(), partial.constData()) == 0);
                }
            }
        });
    }
    ~NameSwapper() {
        stop_.store(true);
        // The thread is joined before its descriptor is closed, so it never polls a closed
        // descriptor; it sees stop_ within one 20 ms wait.
        watcher_.join();
        ::close(inotify_);
    }
    bool swapped() const { return swapped_.load(); }

private:
    int inotify_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> swapped_{false};
    std::thread watcher_;
};

TEST_F(PrivateRecords, ExcelExportInAFolderOthersCanWriteNeverReachesAnotherAccountsFile) {
    // 3000 rows, coded S00001 to S03000 by printf's %05d, make the workbook long enough to write
    // that the watcher can swap the partial file's name while it is still being written.
    folder.exec(
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) "
                       "INSERT INTO IDE (Code, FName, LName) SELECT printf('S%05d', i), 'مریم', 'رضایی' "
                       "FROM k"));
    const QString shared = folder.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    // 0777 lets every account create and rename entries in the shared folder. The other account's
    // file is 0666 and empty, so any byte that reaches it shows.
    setMode(shared, 0777);
    const QString theirs = QDir(shared).filePath(QStringLiteral("theirs"));
    writeOpenFile(theirs, QByteArray());
    setMode(theirs, 0666);
    const QString target = QDir(shared).filePath(QStringLiteral("list.xlsx"));
    RecordView ide(folder.databasePath(), QStringLiteral("IDE"));
    list_export::Result result;
    bool swapped = false;
    {
        // Only the file name is passed, because inotify reports names relative to the watched
        // folder.
        NameSwapper other(shared, QFileInfo(list_export::partialPath(target)).fileName(), theirs);
        result = list_export::write(ide, {true, true}, list_export::Format::Xlsx, target);
        // The flag is read inside the block; the swapper's destructor then stops and joins its
        // thread.
        swapped = other.swapped();
    }
    // Without a swap the test would prove nothing about where the workbook went.
    ASSERT_TRUE(swapped) << "the partial file was never seen";
    EXPECT_EQ(QFileInfo(theirs).size(), 0) << "the workbook went into the other account's file";
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    // The export may fail once its partial file is swapped. When it says it succeeded, the target
    // must begin with "PK", the zip header that an xlsx workbook starts with.
    if (result.ok()) {
        EXPECT_TRUE(bytesOf(target).startsWith("PK"));
    }
}

// --- The start.

struct OpenCase {
    const char* name;
    std::function<void(PrivateRecords&)> open;
};

class OpenAtStart : public PrivateRecords, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenAtStart, IsClosedToOthersWithoutAWord) {
    // The folder starts at 0700, so only what each case opens is open when the program starts.
    setMode(databaseFolder(), kFolder);
    GetParam().open(*this);
    const QByteArray before = bytesOf(folder.databasePath());
    // Whether a journal exists is noted before the start, so afterwards a journal must be 0600 if
    // there was one and absent if there was none.
    const bool withJournal = QFile::exists(journal());
    ASSERT_TRUE(pentarix::startApplication()) << modal.messages().join(u'|').toStdString();
    EXPECT_TRUE(pentarix::form<pentarix::Frm1>().isVisible());
    // No box may appear: records of this account's own are closed without a word to the operator.
    EXPECT_TRUE(modal.calls.empty()) << modal.messages().join(u'|').toStdString();
    EXPECT_EQ(modeOf(folder.databasePath()), kFile);
    EXPECT_EQ(modeOf(databaseFolder()), kFolder);
    EXPECT_EQ(modeOf(journal()), withJournal ? std::optional<mode_t>(kFile) : std::nullopt);
    // Unchanged bytes show that closing the records changed only their modes. The journal left by
    // openJournal is not hot, so it is not rolled back into the database.
    EXPECT_EQ(bytesOf(folder.databasePath()), before);
    // The application folder is checked only for group and other bits; the owner's bits may be
    // anything.
    EXPECT_EQ(*modeOf(folder.path()) & 077, 0u) << "the application folder stays open";
    if (QFileInfo::exists(backFolder())) {
        EXPECT_EQ(modeOf(backFolder()), kFolder);
        // Every file in the back folder, hidden ones included, must be owner-only once the start
        // is over.
        for (const QString& name : QDir(backFolder()).entryList(QDir::Files | QDir::Hidden)) {
            EXPECT_EQ(modeOf(QDir(backFolder()).filePath(name)), kFile) << name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, OpenAtStart,
    ::testing::Values(OpenCase{"file_others_can_read", [](PrivateRecords& t) { t.openFile(0644); }},
                      OpenCase{"file_the_group_can_write", [](PrivateRecords& t) { t.openFile(0620); }},
                      OpenCase{"journal_others_can_read", [](PrivateRecords& t) { t.openJournal(); }},
                      OpenCase{"folder_others_can_read", [](PrivateRecords& t) { t.openFolder(); }},
                      OpenCase{"application_folder_others_can_write",
                               [](PrivateRecords& t) { t.setMode(t.applicationFolder(), 0777); }},
                      OpenCase{"back_folder_others_can_write",
                               [](PrivateRecords& t) {
                                   // The back folder is made here, because the AppFolder does not
                                   // make it.
                                   QDir().mkpath(t.backFolder());
                                   t.setMode(t.backFolder(), 0777);
                               }},
                      OpenCase{"backup_others_can_read",
                               [](PrivateRecords& t) {
                                   QDir().mkpath(t.backFolder());
                                   t.setMode(t.backFolder(), kFolder);
                                   writeOpenFile(QDir(t.backFolder()).filePath(QStringLiteral("old.mdbB")),
                                                 "b");
                               }},
                      OpenCase{"all_of_them",
                               [](PrivateRecords& t) {
                                   // All three at once, with the file open to everyone (0666),
                                   // must still lead to no box.
                                   t.openFile(0666);
                                   t.openJournal();
                                   t.openFolder();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another user's files: this program may not change them. Only root can give
// a file away, so the case runs as root (as the tests do in CI); root could
// change them, and must not all the same.
TEST_F(PrivateRecords, SomeoneElsesOpenRecordsAreNamedOnceAndTheStartGoesOn) {
    // chown to another account fails for an ordinary user, so without root the case is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    constexpr uid_t kSomeoneElse = 54321;
    openJournal();
    openFile(kOpenFile);
    openFolder();
    for (const QString& path : {folder.databasePath(), journal(), databaseFolder()}) {
        // User and group are both given away, so neither the owner's nor the group's bits belong
        // to this account.
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kSomeoneElse, kSomeoneElse), 0);
    }
    ASSERT_TRUE(pentarix::startApplication());
    pentarix::Frm1& main = pentarix::form<pentarix::Frm1>();
    EXPECT_TRUE(main.isVisible());
    // Exactly one box: every record open to others is named in the same message, owned by the main
    // window.
    ASSERT_EQ(modal.calls.size(), 1u) << modal.messages().join(u'|').toStdString();
    const ScriptedModal::Call& box = modal.calls[0];
    EXPECT_EQ(box.kind, ScriptedModal::Call::Kind::Message);
    EXPECT_EQ(box.owner, &main);
    EXPECT_EQ(box.style, style::kIconExclamation | style::kRightToLeftReading);
    // Only the text's first line is compared; the paths follow it.
    EXPECT_TRUE(box.text.startsWith(pentarix::application_texts::kRecordsOpenToOthers.section(u'\n', 0, 0)));
    for (const QString& path : {folder.databasePath(), journal(), databaseFolder()}) {
        // Each native path is wrapped in Unicode's left-to-right isolate (U+2066) and pop
        // directional isolate (U+2069), so it reads left to right inside right-to-left text.
        EXPECT_TRUE(box.text.contains(QStringLiteral("\u2066") + QDir::toNativeSeparators(path) + u'\u2069'))
            << box.text.toStdString();
    }
    // The modes and the owner stay as they were: the start names these files but does not change
    // them.
    EXPECT_EQ(modeOf(folder.databasePath()), kOpenFile);
    EXPECT_EQ(modeOf(journal()), kOpenFile);
    EXPECT_EQ(modeOf(databaseFolder()), kOpenFolder);
    EXPECT_EQ(QFileInfo(folder.databasePath()).ownerId(), kSomeoneElse);
}

// The program itself, started as from a desktop session.
TEST_F(PrivateRecords, ProgramClosesADatabaseOthersCanReadAndStarts) {
    setMode(folder.databasePath(), kOpenFile);
    setMode(databaseFolder(), kOpenFolder);
    QProcess program;
    withUsualUmask(program);
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program show its window without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // With --exit-when-shown the program ends once its window is shown, so the exit code reports
    // whether the start succeeded.
    program.start(QStringLiteral(PENTARIX_PROGRAM), {QStringLiteral("--exit-when-shown")});
    ASSERT_TRUE(program.waitForFinished(30000));
    // On failure the program's standard error is printed with the exit code.
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(modeOf(folder.databasePath()), kFile);
    EXPECT_EQ(modeOf(databaseFolder()), kFolder);
}

} // namespace
