// The installed tree (installed by the test fixture into a temporary root, as
// a package lays it out under /usr) and the launcher it starts the program
// with.
#include "data/sqlite.h"
#include "data/left_to_right.h"
#include "launcher/application_folder.h"
#include "launcher/launcher_texts.h"
#include "platform/pdf_viewer.h"
#include "support/app_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace texts = pentarix::launcher_texts;
using pentarix::launcher::readRequest;

// The root the fixture installed into; every path below is laid out beneath it as under /usr.
const QString kRoot = QStringLiteral(PENTARIX_INSTALL_ROOT);
// The booklet and the database are named relative to the shared folder, and the database also
// relative to the folder the launcher makes.
const QString kBooklet = QStringLiteral("Big five 50 Persian.pdf");
const QString kDatabase = QStringLiteral("Pentarix/Pentarix.mdb");
// Each size has its own NxN icon folder; the tree listing and the icon check both walk this list.
const QStringList kIconSizes = {QStringLiteral("16"), QStringLiteral("22"),  QStringLiteral("24"),
                                QStringLiteral("32"), QStringLiteral("48"),  QStringLiteral("64"),
                                QStringLiteral("128"), QStringLiteral("256")};

// Joins with '/', so the relative path must not start with one.
QString installed(const QString& relative) { return kRoot + QLatin1Char('/') + relative; }
const QString kLauncher = installed(QStringLiteral("usr/bin/pentarix"));
const QString kProgramFolder = installed(QStringLiteral("usr/libexec/pentarix"));
const QString kShared = installed(QStringLiteral("usr/share/pentarix"));

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields a marker that differs from an empty file's content, so
    // comparing a missing file with an empty one does not pass.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("(unreadable)");
    return file.readAll();
}

// lstat reports a link itself rather than its target. The mask keeps the permission, setuid,
// setgid and sticky bits, and a missing path gives -1, which matches no expected mode.
int modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

QStringList skinNames() {
    // Only *.skn files of the source skins folder count, sorted by name.
    return QDir(QStringLiteral(PENTARIX_SKINS_DIR)).entryList({QStringLiteral("*.skn")}, QDir::Files, QDir::Name);
}

// What the program looks up by bare name in its working folder.
QStringList sharedNames() { return skinNames() << kBooklet; }

// Every file and link under the root, relative to it.
QStringList installedEntries() {
    // Directories are not listed, only files, hidden ones and system entries, which in Qt include
    // links whose target is missing. Sorting the relative paths makes the comparison independent
    // of the order the iterator walks in.
    QStringList entries;
    QDirIterator it(kRoot, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries.append(QDir(kRoot).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

// The fixed files, one shared entry per skin and the booklet, and one PNG per icon size, sorted
// the same way as installedEntries so the two lists compare element by element.
QStringList expectedEntries() {
    QStringList entries = {
        QStringLiteral("usr/bin/pentarix"),
        QStringLiteral("usr/libexec/pentarix/pentarix"),
        QStringLiteral("usr/libexec/pentarix/libpentarix_pdfview.so"),
        QStringLiteral("usr/libexec/pentarix/fonts.conf"),
        QStringLiteral("usr/share/applications/pentarix.desktop"),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/pentarix.svg"),
        QStringLiteral("usr/share/man/man1/pentarix.1.gz"),
        QStringLiteral("usr/share/doc/pentarix/copyright"),
        QStringLiteral("usr/share/doc/pentarix/changelog.gz"),
        QStringLiteral("usr/share/lintian/overrides/pentarix"),
        QStringLiteral("usr/share/pentarix/Pentarix/Pentarix.mdb"),
        QStringLiteral("usr/share/pentarix/server/clinic.sql"),
    };
    for (const QString& name : sharedNames()) entries.append(QStringLiteral("usr/share/pentarix/") + name);
    for (const QString& size : kIconSizes) {
        entries.append(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/pentarix.png").arg(size));
    }
    entries.sort();
    return entries;
}

TEST(InstalledTree, HoldsEveryFileItNeedsAndNothingElse) {
    // Exact list equality: a stray file fails just as a missing one does.
    EXPECT_EQ(installedEntries(), expectedEntries());
}

// The programs run, everything else is read; nobody but root writes any of
// it, the delivered database included.
TEST(InstalledTree, ProgramsAreExecutableAndEverythingElseOnlyReadable) {
    // Only the launcher and the program are 0755; every other file must be exactly 0644 and every
    // folder 0755, so no group or other write bit and no setuid bit passes.
    const QStringList programs = {QStringLiteral("usr/bin/pentarix"), QStringLiteral("usr/libexec/pentarix/pentarix")};
    for (const QString& entry : installedEntries()) {
        EXPECT_EQ(modeOf(installed(entry)), programs.contains(entry) ? 0755 : 0644) << entry.toStdString();
    }
    QDirIterator folders(kRoot, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString folder = folders.next();
        EXPECT_EQ(modeOf(folder), 0755) << folder.toStdString();
    }
}

TEST(InstalledTree, SharedFilesAreTheDeliveredOnes) {
    // The shared database, booklet and each skin must match the delivered files byte for byte.
    EXPECT_EQ(bytesOf(QDir(kShared).filePath(kDatabase)), bytesOf(QStringLiteral(PENTARIX_DELIVERED_DB)));
    EXPECT_EQ(bytesOf(QDir(kShared).filePath(kBooklet)), bytesOf(QStringLiteral(PENTARIX_BOOKLET)));
    for (const QString& skin : skinNames()) {
        EXPECT_EQ(bytesOf(QDir(kShared).filePath(skin)),
                  bytesOf(QDir(QStringLiteral(PENTARIX_SKINS_DIR)).filePath(skin)))
            << skin.toStdString();
    }
}

// Nothing of the machine that built the program is compiled into it: not the
// source folder, not the build folder (which holds the temporary root).
TEST(InstalledTree, NoBuildPathIsInsideAnInstalledFile) {
    // The source folder, the build folder and the install root are encoded with the file name
    // encoding and searched as raw bytes in every installed file, binaries included.
    const QList<QByteArray> buildPaths = {QFile::encodeName(QStringLiteral(PENTARIX_SOURCE_DIR)),
                                          QFile::encodeName(QStringLiteral(PENTARIX_BUILD_DIR)),
                                          QFile::encodeName(kRoot)};
    for (const QString& entry : installedEntries()) {
        const QByteArray content = bytesOf(installed(entry));
        for (const QByteArray& path : buildPaths) {
            EXPECT_EQ(content.indexOf(path), -1) << entry.toStdString() << " holds " << path.toStdString();
        }
    }
}

// The program looks for the viewer module by name in its own folder.
TEST(InstalledTree, ProgramFindsItsViewerModuleBesideIt) {
    // resolve() loads the module from the program's folder and looks up the factory symbol; on
    // failure the loader's error is printed.
    QLibrary module(QDir(kProgramFolder).filePath(QString::fromLatin1(pentarix::platform::kPdfViewerModule)));
    EXPECT_NE(module.resolve(pentarix::platform::kCreatePdfViewerSymbol), nullptr) << module.errorString().toStdString();
}

std::map<QString, QString> desktopEntry() {
    // Parses key=value lines. Lines without '=' or starting with it, group headers among them, are
    // skipped, a later duplicate key overwrites an earlier one, and localized keys keep their
    // bracket suffix, as in Name[fa].
    std::map<QString, QString> keys;
    const QString path = installed(QStringLiteral("usr/share/applications/") + QGuiApplication::desktopFileName() +
                                   QStringLiteral(".desktop"));
    for (const QString& line : QString::fromUtf8(bytesOf(path)).split(QLatin1Char('\n'))) {
        const auto equals = line.indexOf(QLatin1Char('='));
        if (equals > 0) keys[line.left(equals)] = line.mid(equals + 1);
    }
    return keys;
}

// The entry is named after the program's own desktop name, so the desktop
// ties the program's windows to it, and it starts the launcher.
TEST(InstalledTree, DesktopEntryStartsTheLauncherWithItsIcon) {
    auto keys = desktopEntry();
    EXPECT_EQ(keys[QStringLiteral("Type")], QStringLiteral("Application"));
    EXPECT_EQ(keys[QStringLiteral("Exec")], QStringLiteral("pentarix"));
    // Exec names a bare command, which must be an executable file in usr/bin of the tree.
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("usr/bin/") + keys[QStringLiteral("Exec")])).isExecutable());
    EXPECT_EQ(keys[QStringLiteral("StartupWMClass")], QGuiApplication::desktopFileName());
    EXPECT_EQ(keys[QStringLiteral("Icon")], QStringLiteral("pentarix"));
    // Only Arabic-block characters, the zero-width non-joiner, blanks and the Arabic comma are
    // allowed. Because operator[] yields an empty value for an absent key and '+' needs at least
    // one character, a missing Persian key fails.
    const QRegularExpression persian(QStringLiteral("^[\\x{0600}-\\x{06FF}\\x{200C} ،]+$"));
    for (const char* key : {"Name", "GenericName", "Comment"}) {
        const QString name = QString::fromLatin1(key);
        EXPECT_FALSE(keys[name].isEmpty()) << key;
        EXPECT_TRUE(persian.match(keys[name + QStringLiteral("[fa]")]).hasMatch()) << key;
    }
    // The validator runs only where it is installed; it must exit with 0 and print nothing on
    // standard output.
    const QString validator = QStringLiteral("/usr/bin/desktop-file-validate");
    if (QFileInfo(validator).isExecutable()) {
        QProcess validate;
        validate.start(validator, {installed(QStringLiteral("usr/share/applications/pentarix.desktop"))});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0);
        EXPECT_EQ(validate.readAll(), QByteArray());
    }
}

TEST(InstalledTree, IconsHaveTheSizesTheirFoldersName) {
    for (const QString& size : kIconSizes) {
        const QImage icon(installed(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/pentarix.png").arg(size)));
        // A missing or unreadable PNG gives a null image, whose size fails this check.
        EXPECT_EQ(icon.size(), QSize(size.toInt(), size.toInt())) << size.toStdString();
    }
    // The scalable icon only has to parse as SVG.
    EXPECT_TRUE(QSvgRenderer(installed(QStringLiteral("usr/share/icons/hicolor/scalable/apps/pentarix.svg"))).isValid());
}

// Which folder the launcher makes ready, and what it hands the program.
struct FolderChoice {
    // The case name, shown through SCOPED_TRACE.
    const char* name;
    std::vector<const char*> arguments;
    // The only variables the request sees; everything else in the environment is empty.
    std::vector<std::pair<const char*, const char*>> environment;
    const char* folder; // empty: the current folder's "clinic"
    // The arguments expected to reach the program once the folder option is taken out.
    std::vector<const char*> passedOn;
};

QStringList listOf(const std::vector<const char*>& words) {
    QStringList list;
    for (const char* word : words) list.append(QString::fromUtf8(word));
    return list;
}

TEST(LauncherRequest, FolderComesFromTheOptionTheVariableOrTheDataFolder) {
    // An option wins over the variable and the data folder. The '=' form drops a trailing slash,
    // and a relative option is made absolute against the current folder. Without an option,
    // PENTARIX_FOLDER is used, then XDG_DATA_HOME/pentarix, then HOME/.local/share/pentarix, and a
    // relative XDG_DATA_HOME is passed over.
    const std::vector<FolderChoice> choices = {
        {"option", {"--folder", "/srv/clinic", "--screenshot", "/tmp/a.png"},
         {{"PENTARIX_FOLDER", "/srv/other"}, {"XDG_DATA_HOME", "/data"}}, "/srv/clinic", {"--screenshot", "/tmp/a.png"}},
        {"option with equals", {"--folder=/srv/clinic/"}, {{"PENTARIX_FOLDER", "/srv/other"}}, "/srv/clinic", {}},
        {"relative option", {"--folder", "clinic"}, {}, "", {}},
        {"variable", {"--exit-when-shown"}, {{"PENTARIX_FOLDER", "/srv/var"}, {"XDG_DATA_HOME", "/data"}},
         "/srv/var", {"--exit-when-shown"}},
        {"data folder", {}, {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/pentarix", {}},
        {"home", {}, {{"HOME", "/home/u"}}, "/home/u/.local/share/pentarix", {}},
        {"relative data folder is ignored", {}, {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/pentarix", {}},
    };
    for (const FolderChoice& choice : choices) {
        SCOPED_TRACE(choice.name);
        // A fresh environment starts empty, so only the case's variables can influence the choice.
        QProcessEnvironment environment;
        for (const auto& [name, value] : choice.environment) {
            environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        }
        const auto request = readRequest(listOf(choice.arguments), environment);
        // Every case here is accepted.
        EXPECT_EQ(request.refusal, QString());
        const QString folder = *choice.folder ? QString::fromUtf8(choice.folder)
                                              : QDir::current().absoluteFilePath(QStringLiteral("clinic"));
        EXPECT_EQ(request.folder, folder);
        EXPECT_EQ(request.programArguments, listOf(choice.passedOn));
    }
}

TEST(LauncherRequest, FolderOptionWithoutAFolderIsRefused) {
    // Each of these five forms leaves --folder without a value, and each gets the same refusal
    // with --folder wrapped in leftToRight.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--folder")}, QStringList{QStringLiteral("--folder=")},
          QStringList{QStringLiteral("--folder"), QString()},
          // The folder forgotten: the next option is not taken for it.
          QStringList{QStringLiteral("--folder"), QStringLiteral("--exit-when-shown")},
          QStringList{QStringLiteral("--folder=--exit-when-shown")}}) {
        EXPECT_EQ(readRequest(arguments, QProcessEnvironment()).refusal,
                  texts::kFolderOptionWithoutValue.arg(pentarix::leftToRight(QStringLiteral("--folder"))))
            << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

struct Outcome {
    // Stays -1 when the launcher did not end in time or did not exit normally.
    int exitCode = -1;
    QString errors;
};

// The installed launcher, started as the desktop entry starts it, on a
// temporary home and data folder.
class Launcher : public ::testing::Test {
public:
    // Only home is made; the data folder is left absent so the launcher, or a case, creates it.
    Launcher() : home(dir.filePath(QStringLiteral("home"))), data(dir.filePath(QStringLiteral("data"))) {
        QDir().mkpath(home);
    }
    // The read-only folders of a case are made writable again to be removed.
    ~Launcher() override {
        // Every subfolder gets owner read, write and search back, so the temporary folder can be
        // removed when the member is destroyed after this body. Links are not followed, so nothing
        // outside the temporary folder is touched.
        QDirIterator folders(dir.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                             QDirIterator::Subdirectories);
        while (folders.hasNext()) {
            const QString folder = folders.next();
            QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner);
        }
    }

    // The folder the launcher picks from XDG_DATA_HOME when neither option nor variable is given.
    QString folder() const { return data + QStringLiteral("/pentarix"); }
    QString database() const { return QDir(folder()).filePath(kDatabase); }

    QProcessEnvironment environment() const {
        // The offscreen platform lets a window be shown without a display. PENTARIX_FOLDER is
        // removed so a value in the outer environment cannot pick the folder, and HOME and
        // XDG_DATA_HOME point into the temporary folder.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("PENTARIX_FOLDER"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        return environment;
    }

    // Root writes wherever it likes: a folder that is not writable is tried
    // as another user, who may only read the temporary folders.
    Outcome start(const QStringList& arguments = {QStringLiteral("--exit-when-shown")}, bool asAnotherUser = false) {
        QString program = kLauncher;
        QStringList words = arguments;
        // Only when running as root: the temporary folder is opened for others to read and enter,
        // and the launcher runs through setpriv as uid and gid 65534 with no supplementary groups.
        // A non-root run already lacks write access, so it starts the launcher directly.
        if (asAnotherUser && ::geteuid() == 0) {
            QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther | QFile::ExeOther);
            program = QStringLiteral("/usr/bin/setpriv");
            words = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), QStringLiteral("--"), kLauncher} +
                    arguments;
        }
        QProcess launcher;
        launcher.setProcessEnvironment(environment());
        launcher.start(program, words);
        Outcome run;
        // After 60 seconds the launcher is killed and reaped, a failure is recorded, and the
        // outcome keeps exit code -1.
        if (!launcher.waitForFinished(60000)) {
            launcher.kill();
            launcher.waitForFinished();
            ADD_FAILURE() << "the launcher did not end";
            return run;
        }
        run.exitCode = launcher.exitStatus() == QProcess::NormalExit ? launcher.exitCode() : -1;
        run.errors = QString::fromUtf8(launcher.readAllStandardError());
        return run;
    }

    // dir must stay declared before home and data: members are built in declaration order and the
    // constructor takes both paths from dir.
    QTemporaryDir dir;
    QString home;
    QString data;
};

// Without any display: --help and --version answer, a start says why it cannot
// show a window in one line; nothing aborts and no folder is made.
TEST_F(Launcher, WithoutADisplayHelpAndVersionAnswerAndAStartSaysWhyInOneLine) {
    struct Case {
        const char* name;
        QString program;
        QStringList arguments;
        int exitCode;
        // Only a part is checked, so the rest of the wording may change.
        QString output; // a part of what it writes
        // Whether the part is looked for on standard error rather than standard output.
        bool onErrorOutput;
    };
    // The build's program, started directly, must answer the same way as the installed launcher.
    const QString program = QStringLiteral(PENTARIX_PROGRAM);
    const std::vector<Case> cases = {
        {"launcher --help", kLauncher, {QStringLiteral("--help")}, 0, QStringLiteral("--folder DIR"), false},
        {"launcher --version", kLauncher, {QStringLiteral("--version")}, 0, QStringLiteral("pentarix 2."), false},
        {"launcher start", kLauncher, {}, 1, QStringLiteral("DISPLAY"), true},
        {"program --help", program, {QStringLiteral("--help")}, 0, QStringLiteral("--exit-when-shown"), false},
        {"program --version", program, {QStringLiteral("--version")}, 0, QStringLiteral("pentarix 2."), false},
        {"program start", program, {}, 1, QStringLiteral("DISPLAY"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess run;
        auto environment = this->environment();
        // Without a platform plugin, X display or Wayland display, only the help and version
        // requests can succeed.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(QLatin1String(name));
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(dir.path());
        run.start(c.program, c.arguments);
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.exitCode);
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
        const QString& told = c.onErrorOutput ? errors : out;
        EXPECT_TRUE(told.contains(c.output)) << told.toStdString();
        if (c.onErrorOutput) {
            // After trimming, the error output must be a single line.
            EXPECT_EQ(told.trimmed().count(QLatin1Char('\n')), 0) << told.toStdString();
        }
        // No Qt platform plugin messages may reach the error output.
        EXPECT_FALSE(errors.contains(QLatin1String("qt.qpa"))) << errors.toStdString();
    }
    // The launcher must not prepare a folder it cannot show a window for.
    EXPECT_FALSE(QFileInfo::exists(folder())) << "a folder was made without a window to work in";
}

TEST_F(Launcher, FirstStartMakesTheFolderCopiesTheDatabaseAndStartsTheProgram) {
    const Outcome run = start();
    // Only the program ends with 0: the launcher ends so only when it failed.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The folder and both its subfolders are private to the user (0700), and the copied database
    // is 0600.
    for (const QString& made : {folder(), folder() + QStringLiteral("/Pentarix"), folder() + QStringLiteral("/Back")}) {
        EXPECT_TRUE(QFileInfo(made).isDir()) << made.toStdString();
        EXPECT_EQ(modeOf(made), 0700) << made.toStdString();
    }
    EXPECT_EQ(bytesOf(database()), bytesOf(QDir(kShared).filePath(kDatabase)));
    EXPECT_EQ(modeOf(database()), 0600);
    // Hidden entries are listed too, so no partial copy may remain beside the database.
    EXPECT_EQ(QDir(folder() + QStringLiteral("/Pentarix")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Pentarix.mdb")});
    // Every shared file appears in the folder as a link to the installed copy, not as a copy.
    for (const QString& name : sharedNames()) {
        const QFileInfo link(QDir(folder()).filePath(name));
        EXPECT_TRUE(link.isSymLink()) << name.toStdString();
        EXPECT_EQ(link.symLinkTarget(), QDir(kShared).filePath(name)) << name.toStdString();
    }
}

TEST_F(Launcher, LaterStartsKeepTheDatabaseByteForByte) {
    // The first start makes the folder. Rows are then written through an SQLite connection that
    // closes at the end of the inner block, before the bytes and times are taken.
    ASSERT_EQ(start().exitCode, 0);
    {
        auto connection = pentarix::sql::Connection::open(QFile::encodeName(database()).toStdString());
        connection.exec("INSERT INTO IDE (Code, FName) VALUES ('101', 'Maryam'); INSERT INTO Answer (Code) VALUES ('101')");
    }
    const QByteArray before = bytesOf(database());
    // The same inode shows the file was not replaced by a new one, and the same modification time,
    // to the nanosecond, shows it was not rewritten.
    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(database()).constData(), &was), 0);

    const Outcome run = start();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(bytesOf(database()), before);
    struct stat is {};
    ASSERT_EQ(::stat(QFile::encodeName(database()).constData(), &is), 0);
    EXPECT_EQ(is.st_ino, was.st_ino) << "the database was replaced";
    EXPECT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    EXPECT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
}

// Whatever stands under the database's name is the operator's: even a file
// the program refuses stays as it is, and the program names it.
TEST_F(Launcher, DatabaseTheProgramRefusesIsLeftAsItIs) {
    QDir().mkpath(folder() + QStringLiteral("/Pentarix"));
    QFile file(database());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a database: the start must fail with 1 and leave the file
    // unchanged.
    file.write(QByteArray(4096, 'x'));
    file.close();
    const Outcome run = start();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(bytesOf(database()), QByteArray(4096, 'x'));
}

// A start killed while copying left its partial copy; the next start copies
// afresh and leaves nothing behind.
TEST_F(Launcher, PartialCopyOfAKilledStartIsReplaced) {
    QDir().mkpath(folder() + QStringLiteral("/Pentarix"));
    // The hidden partial-copy name beside the database.
    QFile partial(QDir(folder()).filePath(QStringLiteral("Pentarix/.Pentarix.mdb.pentarix-partial")));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    // The literal holds an embedded NUL, so its length of 26 bytes is passed explicitly; without
    // it writing would stop at the NUL.
    partial.write("SQLite format 3\0 cut short", 26);
    partial.close();
    ASSERT_EQ(start().exitCode, 0);
    EXPECT_EQ(bytesOf(database()), bytesOf(QDir(kShared).filePath(kDatabase)));
    EXPECT_FALSE(partial.exists());
}

// A skin the operator put into the folder stays theirs; a link left by an
// earlier installation follows this one.
TEST_F(Launcher, OperatorsOwnFilesStayAndOldLinksFollowTheInstallation) {
    QDir().mkpath(folder());
    const QString own = QDir(folder()).filePath(QStringLiteral("Paper.skn"));
    const QString old = QDir(folder()).filePath(QStringLiteral("Mac.skn"));
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the clinic's own paper");
    file.close();
    // The link's target does not exist; QFile::link still creates it, as a link that must be
    // pointed at this installation.
    ASSERT_TRUE(QFile::link(QStringLiteral("/opt/old-pentarix/Mac.skn"), old));
    ASSERT_EQ(start().exitCode, 0);
    EXPECT_FALSE(QFileInfo(own).isSymLink());
    EXPECT_EQ(bytesOf(own), QByteArray("the clinic's own paper"));
    EXPECT_EQ(QFileInfo(old).symLinkTarget(), QDir(kShared).filePath(QStringLiteral("Mac.skn")));
}

TEST_F(Launcher, FolderOptionChoosesTheFolder) {
    // The chosen folder lies inside the temporary folder, and the default data folder must not be
    // made as well.
    const QString chosen = dir.filePath(QStringLiteral("clinic"));
    ASSERT_EQ(start({QStringLiteral("--folder"), chosen, QStringLiteral("--exit-when-shown")}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(QDir(chosen).filePath(kDatabase)).isFile());
    EXPECT_FALSE(QFileInfo(folder()).exists());
}

// The installed program in the folder the launcher made looks exactly as the
// build's program does in a folder of its own: it found its skin there.
TEST_F(Launcher, InstalledProgramLooksAsTheBuildsDoes) {
    const QString installedShot = dir.filePath(QStringLiteral("installed.png"));
    ASSERT_EQ(start({QStringLiteral("--screenshot"), installedShot}).exitCode, 0);

    // The build's program runs in a folder of its own with the same environment, so any difference
    // between the two screenshots comes from the folder or the installed files.
    pentarix::test::AppFolder build;
    const QString buildShot = dir.filePath(QStringLiteral("build.png"));
    QProcess program;
    program.setWorkingDirectory(build.path());
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(PENTARIX_PROGRAM), {QStringLiteral("--screenshot"), buildShot});
    ASSERT_TRUE(program.waitForFinished(60000));
    ASSERT_EQ(program.exitCode(), 0);

    const QImage fromInstalled(installedShot);
    ASSERT_FALSE(fromInstalled.isNull());
    // Pixel-for-pixel equality of the two screenshots.
    EXPECT_TRUE(fromInstalled == QImage(buildShot));
}

// A folder the launcher cannot make or write, and the path it names.
struct Unwritable {
    const char* name;
    // Prepares the obstacle and returns the path the message must name.
    std::function<QString(Launcher&)> make;
    // The Persian cause line expected between the first and last lines of the message.
    QString cause;
    // Whether the case needs a user other than root, because a read-only folder does not stop
    // root.
    bool asAnotherUser;
};

class UnwritableFolder : public Launcher, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableFolder, IsToldInPersianAndNothingStarts) {
    const Unwritable& c = GetParam();
    // As root, without setpriv, the read-only cases cannot be tried.
    if (::geteuid() == 0 && c.asAnotherUser && !QFileInfo(QStringLiteral("/usr/bin/setpriv")).isExecutable()) {
        GTEST_SKIP() << "root writes everywhere and setpriv is missing";
    }
    // The obstacle is set up first, then the database's presence and bytes are taken, to be
    // compared after the failed start.
    const QString named = c.make(*this);
    const bool hadDatabase = QFileInfo::exists(database());
    const QByteArray before = bytesOf(database());

    const Outcome run = start({QStringLiteral("--exit-when-shown")}, c.asAnotherUser);
    EXPECT_EQ(run.exitCode, 1);
    // Three lines: the folder that is not ready with the named path, the cause, and the hint
    // naming the option and the variable, each Latin part wrapped by leftToRight.
    const QString told =
        texts::kFolderNotReady.arg(pentarix::leftToRight(named)) + QLatin1Char('\n') + c.cause + QLatin1Char('\n') +
        texts::kAnotherFolder.arg(pentarix::leftToRight(QStringLiteral("--folder")),
                                  pentarix::leftToRight(QStringLiteral("PENTARIX_FOLDER")));
    EXPECT_TRUE(run.errors.contains(told)) << run.errors.toStdString();
    // Latin words only inside left-to-right isolates.
    QString outside = told;
    // Removes each span from a left-to-right isolate to its pop-directional-isolate; any Latin
    // letter left over was not isolated.
    outside.remove(QRegularExpression(QStringLiteral("\u2066[^\u2069]*\u2069")));
    EXPECT_FALSE(outside.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    // A failed start must neither change an existing database nor create one.
    if (hadDatabase) EXPECT_EQ(bytesOf(database()), before);
    else EXPECT_FALSE(QFileInfo::exists(database()));
}

// A fatal assertion here returns only from this helper; the test goes on and fails later through
// the start's result.
void makeFolder(const QString& path, QFile::Permissions permissions) {
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
}

// Read and search for everyone, write for no one.
const QFile::Permissions kReadOnly =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

INSTANTIATE_TEST_SUITE_P(
    Launcher, UnwritableFolder,
    ::testing::Values(
        Unwritable{"data_folder_is_a_file",
                   [](Launcher& l) {
                       // An empty file stands where the data folder should be, and the message
                       // must name that path. Root is stopped by this too, so no other user is
                       // needed.
                       QFile file(l.data);
                       EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                       return l.data;
                   },
                   texts::kFileInTheWay, false},
        Unwritable{"data_folder_read_only",
                   [](Launcher& l) {
                       // The data folder exists but cannot be written, so the application folder
                       // cannot be made in it, and that folder is the one named.
                       makeFolder(l.data, kReadOnly);
                       return l.folder();
                   },
                   texts::kNoPermission, true},
        Unwritable{"application_folder_read_only",
                   [](Launcher& l) {
                       // The application folder itself exists but is read-only.
                       makeFolder(l.folder(), kReadOnly);
                       return l.folder();
                   },
                   texts::kNoPermission, true},
        // The program could read the database but not write beside it.
        Unwritable{"database_folder_read_only",
                   [](Launcher& l) {
                       // A first start prepares everything. The data folder, the database and its
                       // subfolder are then made read-only, while the application folder stays
                       // writable for everyone, so only the database's own folder stops the start.
                       EXPECT_EQ(l.start().exitCode, 0);
                       QFile::setPermissions(l.data, kReadOnly);
                       QFile::setPermissions(l.folder(), kReadOnly | QFile::WriteOwner | QFile::WriteGroup |
                                                             QFile::WriteOther);
                       QFile::setPermissions(l.database(), kReadOnly);
                       makeFolder(l.folder() + QStringLiteral("/Pentarix"), kReadOnly);
                       return l.folder() + QStringLiteral("/Pentarix");
                   },
                   texts::kNoPermission, true}),
    [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

} // namespace
