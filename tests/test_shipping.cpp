// What a system without the program's fonts, PDF engine or local disk gets:
// the fonts shipped beside the program, the booklet's pages as pictures,
// and the check that names a database on a network share.
#include "platform/fonts.h"
#include "platform/page_pictures_viewer.h"
#include "platform/storage.h"
#include "shell/shell_fonts.h"
#include "support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace platform = pentarix::platform;
namespace fonts = pentarix::fonts;
using pentarix::test::ScriptedModal;

namespace {

// Splits the build-defined list of shipped font files on '|'. Dropping empty pieces means an empty
// list, or a trailing separator, yields no blank path for copyInto to copy.
QStringList shippedFontFiles() {
    return QString::fromUtf8(PENTARIX_SHIPPED_FONTS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// --- Fonts --------------------------------------------------------------------

struct FontFolder {
    // Becomes the gtest case name through the name generator at the end of the instantiation, so
    // it must be a unique identifier made of letters, digits and underscores.
    const char* name;
    // Fills the folder (or leaves it absent); returns the folder to load.
    std::function<QString(const QTemporaryDir&)> make;
    // The families loadShippedFonts must report for the folder. They are compared after sorting,
    // so their order is free, but a family reported twice no longer matches.
    QStringList families;
};

class ShippedFonts : public ::testing::TestWithParam<FontFolder> {};

TEST_P(ShippedFonts, AddsTheFamiliesOfTheFontFilesAndPassesOverTheRest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The maker runs inside each test, so every case fills a fresh temporary folder. For no_folder
    // the path handed over names a folder that does not exist.
    const QStringList loaded = fonts::loadShippedFonts(GetParam().make(dir));
    QStringList expected = GetParam().families;
    QStringList got = loaded;
    // Sorting both lists turns the check into an equality of multisets: load order does not
    // matter, but a missing or repeated family does.
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
}

// Creates <dir>/fonts even when the list is empty, which is what the empty_folder case relies on,
// and copies each file under its base name alone.
QString copyInto(const QTemporaryDir& dir, const QStringList& files) {
    const QString folder = dir.filePath(QStringLiteral("fonts"));
    QDir().mkpath(folder);
    for (const QString& file : files)
        QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName()));
    return folder;
}

// A real font taken from the system font tree of the machine running the tests, so that the
// damaged-font case has one good file whose family, Nazli, must come back.
const QString kNazli = QStringLiteral("/usr/share/fonts/truetype/farsiweb/nazli.ttf");

INSTANTIATE_TEST_SUITE_P(
    Folders, ShippedFonts,
    ::testing::Values(FontFolder{"no_folder",
                                 [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("fonts")); },
                                 {}},
                      FontFolder{"empty_folder", [](const QTemporaryDir& d) { return copyInto(d, {}); }, {}},
                      FontFolder{"a_damaged_font_and_a_text_beside_a_good_one",
                                 [](const QTemporaryDir& d) {
                                     // The .ttf file holds 4096 bytes of 'x' and no font
                                     // structure, and the text file has no font name. Only Nazli
                                     // is expected back, so both must be passed over without
                                     // spoiling the load of the good file.
                                     const QString folder = copyInto(d, {kNazli});
                                     QFile broken(QDir(folder).filePath(QStringLiteral("broken.ttf")));
                                     // EXPECT, not ASSERT: gtest's ASSERT macros return void and
                                     // cannot be used inside a lambda that returns a QString.
                                     EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
                                     broken.write(QByteArray(4096, 'x'));
                                     broken.close();
                                     QFile text(QDir(folder).filePath(QStringLiteral("README.txt")));
                                     EXPECT_TRUE(text.open(QIODevice::WriteOnly));
                                     text.write("not a font");
                                     return folder;
                                 },
                                 {QStringLiteral("Nazli")}},
                      FontFolder{"the_shipped_files",
                                 [](const QTemporaryDir& d) { return copyInto(d, shippedFontFiles()); },
                                 {QStringLiteral("Nazli"), QStringLiteral("Titr"),
                                  QStringLiteral("FreeFarsi"), QStringLiteral("Noto Sans Arabic"),
                                  QStringLiteral("Noto Sans"), QStringLiteral("Noto Serif"),
                                  QStringLiteral("DejaVu Sans")}}),
    [](const ::testing::TestParamInfo<FontFolder>& info) { return std::string(info.param.name); });

// Each face the windows and reports ask for is shipped, or one of the faces
// it falls back on is: a system with none of them draws every letter as a box.
TEST(ShippedFontFiles, CoverEveryFaceTheProgramNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList shipped = fonts::loadShippedFonts(copyInto(dir, shippedFontFiles()));
    const struct {
        const char* name;
        QFont font;
        // True where the first family the font asks for must itself be among the loaded families.
        // False where some later family in the same list is enough.
        bool firstFaceShipped;
    } named[] = {
        {"nazanin", fonts::nazanin(), true},
        {"titr", fonts::titr(12), true},
        {"mitra", fonts::mitra(12), true},
        {"arial", fonts::arial(12), false},
        {"shell_arial", pentarix::shell_fonts::arial(12), false},
    };
    for (const auto& font : named) {
        SCOPED_TRACE(font.name);
        // The families the font asks for, in order, including the ones it falls back on. The list
        // must not be empty because its first entry is read below.
        const QStringList families = font.font.families();
        ASSERT_FALSE(families.isEmpty());
        if (font.firstFaceShipped) {
            EXPECT_TRUE(shipped.contains(families.first())) << families.first().toStdString();
        }
        // Becomes true as soon as any family of the list was loaded. A font none of whose families
        // is shipped fails this check.
        bool any = false;
        for (const QString& family : families)
            any = any || shipped.contains(family);
        EXPECT_TRUE(any) << families.join(QLatin1Char(',')).toStdString();
    }
}

// The font configuration the build puts beside the program: the faces the
// program draws with, each found by the family its windows ask for, and no
// other face of the machine. A configuration that reads no folder at all
// (a folder rejected whole) lists nothing, and every letter is a box.
QString fontLibrary(const QStringList& arguments) {
    // Runs a fontconfig tool whose FONTCONFIG_FILE names the build's fonts.conf, so the tool sees
    // only the faces that configuration lists. The first argument is the program and the rest are
    // its arguments. A start failure, a run longer than 30 s or a nonzero exit returns "failed", a
    // text that matches no expected file list, so the test fails without crashing.
    QProcess fc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), QStringLiteral(PENTARIX_APP_DIR "/fonts.conf"));
    fc.setProcessEnvironment(environment);
    fc.start(arguments.first(), arguments.mid(1));
    if (!fc.waitForFinished(30000) || fc.exitCode() != 0) return QStringLiteral("failed");
    return QString::fromUtf8(fc.readAllStandardOutput());
}

TEST(ProgramFontSet, NamesEveryFaceTheProgramDrawsWithAndNoOther) {
    // With this format fc-list prints one file path per face. After sorting, the list must equal
    // the shipped files exactly, path for path, with no system face added.
    QStringList listed = fontLibrary({QStringLiteral("fc-list"), QStringLiteral("--format=%{file}\n")})
                             .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    listed.sort();
    QStringList shipped = shippedFontFiles();
    shipped.sort();
    EXPECT_EQ(listed, shipped);
    const struct {
        QFont font;
        const char* file;
    } named[] = {
        {fonts::nazanin(12, false), "nazli.ttf"}, {fonts::nazanin(12, true), "nazlib.ttf"},
        {fonts::titr(12), "titr.ttf"},            {fonts::mitra(12, false), "FreeFarsi.ttf"},
    };
    for (const auto& face : named) {
        // value(0) yields an empty family instead of crashing when the font names none; the match
        // that follows then fails.
        const QString family = face.font.families().value(0);
        // Builds an fc-match pattern from the first family and the weight. A bold font whose
        // family is X gives "X:bold", so the regular and bold Nazanin faces must resolve to
        // different files.
        const QString pattern = family + (face.font.bold() ? QStringLiteral(":bold") : QStringLiteral(":regular"));
        // The leading '/' makes the match cover the whole file name, not just its end.
        EXPECT_TRUE(fontLibrary({QStringLiteral("fc-match"), QStringLiteral("--format=%{file}"), pattern})
                        .endsWith(QLatin1Char('/') + QLatin1String(face.file)))
            << pattern.toStdString();
    }
}

struct FontSetCase {
    const char* name;
    bool configurationThere;
    // FontSetCase: configurationThere copies fonts.conf into the folder passed as the program's
    // folder, and used is the answer useProgramFontSet must give.
    const char* ownFile; // FONTCONFIG_FILE already set by the environment
    const char* ownPath; // FONTCONFIG_PATH already set
    bool used;
};

class ProgramFontSetChoice : public ::testing::TestWithParam<FontSetCase> {
protected:
    void SetUp() override {
        // The test sets and unsets both variables process-wide. qgetenv returns an empty value
        // both when a variable is unset and when it is set to empty, so the separate flags let
        // TearDown restore the exact earlier state.
        savedFile_ = qgetenv("FONTCONFIG_FILE");
        savedPath_ = qgetenv("FONTCONFIG_PATH");
        hadFile_ = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
        hadPath_ = qEnvironmentVariableIsSet("FONTCONFIG_PATH");
    }
    void TearDown() override {
        restore("FONTCONFIG_FILE", hadFile_, savedFile_);
        restore("FONTCONFIG_PATH", hadPath_, savedPath_);
    }

private:
    static void restore(const char* name, bool had, const QByteArray& value) {
        if (had) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
    QByteArray savedFile_, savedPath_;
    bool hadFile_ = false, hadPath_ = false;
};

TEST_P(ProgramFontSetChoice, FollowsTheProgramsFolderUnlessTheEnvironmentChoseOne) {
    const FontSetCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString own = dir.filePath(QStringLiteral("fonts.conf"));
    if (c.configurationThere) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(PENTARIX_APP_DIR "/fonts.conf"), own));
    }
    // Clears both variables so that each case starts from its own environment, not from the shell
    // that ran the tests.
    qunsetenv("FONTCONFIG_FILE");
    qunsetenv("FONTCONFIG_PATH");
    if (c.ownFile) qputenv("FONTCONFIG_FILE", c.ownFile);
    if (c.ownPath) qputenv("FONTCONFIG_PATH", c.ownPath);
    EXPECT_EQ(fonts::useProgramFontSet(dir.path()), c.used);
    // When the program's set is used, FONTCONFIG_FILE must hold the folder's fonts.conf in
    // file-system encoding. Otherwise it keeps what the case set: operator_names_a_file still
    // reads /etc/fonts/fonts.conf, and the other cases read empty, the qgetenv value of an unset
    // variable.
    const QByteArray expected = c.used ? QFile::encodeName(own) : QByteArray(c.ownFile ? c.ownFile : "");
    EXPECT_EQ(qgetenv("FONTCONFIG_FILE"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ProgramFontSetChoice,
    ::testing::Values(FontSetCase{"beside_the_program", true, nullptr, nullptr, true},
                      FontSetCase{"none_beside_the_program", false, nullptr, nullptr, false},
                      FontSetCase{"operator_names_a_file", true, "/etc/fonts/fonts.conf", nullptr, false},
                      FontSetCase{"operator_names_a_folder", true, nullptr, "/etc/fonts", false}),
    [](const ::testing::TestParamInfo<FontSetCase>& info) { return std::string(info.param.name); });

// --- A database on another computer ---------------------------------------

struct SharePath {
    const char* name;
    const char* path;
    bool share;
};

class WindowsShareNames : public ::testing::TestWithParam<SharePath> {};

TEST_P(WindowsShareNames, AreToldFromLocalPaths) {
    // namesWindowsShare judges the text of the path alone. None of these paths has to exist.
    EXPECT_EQ(platform::namesWindowsShare(QString::fromUtf8(GetParam().path)), GetParam().share);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsShareNames,
    ::testing::Values(
        SharePath{"server_share", R"(\\clinic-server\records\Pentarix\Pentarix.mdb)", true},
        SharePath{"forward_slashes", "//clinic-server/records/Pentarix.mdb", true},
        SharePath{"persian_server_name", "\\\\سرور\\پرونده‌ها\\Pentarix.mdb", true},
        SharePath{"long_path_prefix_to_a_share", R"(\\?\UNC\clinic-server\records\Pentarix.mdb)", true},
        SharePath{"long_path_prefix_to_a_drive", R"(\\?\C:\Users\clinic\Pentarix.mdb)", false},
        SharePath{"device_name", R"(\\.\PhysicalDrive0)", false},
        SharePath{"drive_letter", R"(C:\Users\clinic\AppData\Local\Pentarix)", false},
        SharePath{"posix_absolute", "/home/clinic/.local/share/pentarix", false},
        SharePath{"relative", "Pentarix/Pentarix.mdb", false},
        SharePath{"bare_double_backslash", R"(\\)", false}),
    [](const ::testing::TestParamInfo<SharePath>& info) { return std::string(info.param.name); });

TEST(NetworkStorage, LocalFilesAndFilesNotYetMadeUnderThemAreLocal) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("Pentarix.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(platform::onNetworkStorage(file.fileName()));
    // Both paths lie under the local temporary folder, and both must be judged local. The second
    // names three folders that do not exist yet.
    EXPECT_FALSE(platform::onNetworkStorage(dir.filePath(QStringLiteral("not/made/yet/Pentarix.mdb"))));
}

// --- The booklet's pages as pictures -------------------------------------

// An application folder with the booklet and, beside the program's place,
// the pictures the build tool renders from it.
class BookletPictures : public ::testing::Test {
protected:
    void SetUp() override {
        // Works on a copy of the built booklet in the temporary folder, so cases can delete or
        // overwrite it. More than one page is required: the page-key test moves to page 1, and the
        // print ranges start at page 2.
        ASSERT_TRUE(dir_.isValid());
        booklet_ = dir_.filePath(QFileInfo(QStringLiteral(PENTARIX_BOOKLET)).fileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PENTARIX_BOOKLET), booklet_));
        ASSERT_EQ(document_.load(booklet_), QPdfDocument::Error::None);
        ASSERT_GT(document_.pageCount(), 1);
    }

    // The folder given to the viewer, <tmp>/booklet. The page pictures sit in a subfolder named
    // after the booklet.
    QString pictures() const { return dir_.filePath(QStringLiteral("booklet")); }
    // completeBaseName drops only the last suffix, so "guide.v2.pdf" gives the folder "guide.v2".
    QString pagesFolder() const { return QDir(pictures()).filePath(QFileInfo(booklet_).completeBaseName()); }

    // Runs the build's render tool with the dots per inch, the PDF and the output folder. It
    // returns -1 after two minutes without an end, and otherwise the tool's exit code, which the
    // tests expect to be 0.
    int render(int dpi) {
        QProcess tool;
        tool.start(QStringLiteral(PENTARIX_RENDER_BOOKLET_PAGES),
                   {QString::number(dpi), booklet_, pagesFolder()});
        if (!tool.waitForFinished(120000)) return -1;
        return tool.exitCode();
    }

    platform::PagePicturesViewer& shownViewer() {
        // Replaces any earlier viewer. Waiting for the window to be exposed lets the layout and
        // scroll bars settle before keys are sent.
        viewer_ = std::make_unique<platform::PagePicturesViewer>(nullptr, pictures());
        viewer_->resize(600, 400);
        viewer_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer_.get()));
        return *viewer_;
    }

    QTemporaryDir dir_;
    QString booklet_;
    QPdfDocument document_;
    // Declared last so that it is destroyed first, before the document and the temporary folder it
    // reads from.
    std::unique_ptr<platform::PagePicturesViewer> viewer_;
};

TEST_F(BookletPictures, ToolRendersEveryPageAtItsSizeOnWhitePaper) {
    ASSERT_EQ(render(150), 0);
    const QStringList pages =
        QDir(pagesFolder()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), document_.pageCount());
    for (int page = 0; page < document_.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const QImage picture(QDir(pagesFolder()).filePath(pages[page]));
        const QSizeF points = document_.pagePointSize(page);
        // A PDF point is 1/72 inch, so the expected pixel count is points × dpi / 72. A 595 pt
        // wide page at 150 dpi gives 1239.6, so 1239 or 1240 pixels pass.
        EXPECT_NEAR(picture.width(), points.width() * 150 / 72, 1);
        EXPECT_NEAR(picture.height(), points.height() * 150 / 72, 1);
        // A page's corner is paper, and the page carries print.
        EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));
        bool printed = false;
        // Samples every second pixel in both directions and stops at the first one that is not
        // white. A blank page fails.
        for (int y = 0; y < picture.height() && !printed; y += 2) {
            for (int x = 0; x < picture.width() && !printed; x += 2)
                printed = picture.pixelColor(x, y) != Qt::white;
        }
        EXPECT_TRUE(printed);
    }
}

TEST_F(BookletPictures, AShorterBookletLeavesNoPageOfALongerOneBehind) {
    // Plants a red page-099.png as though it were left over from a longer booklet. The count
    // afterwards matches the page count only if rendering clears it away.
    QDir().mkpath(pagesFolder());
    QImage stray(10, 10, QImage::Format_RGB32);
    stray.fill(Qt::red);
    ASSERT_TRUE(stray.save(QDir(pagesFolder()).filePath(QStringLiteral("page-099.png"))));
    ASSERT_EQ(render(72), 0);
    EXPECT_EQ(QDir(pagesFolder()).entryList({QStringLiteral("page-*.png")}, QDir::Files).size(),
              document_.pageCount());
}

TEST_F(BookletPictures, ViewerShowsEveryPageWhenThePdfAndItsPicturesAreThere) {
    ASSERT_EQ(render(72), 0);
    platform::PagePicturesViewer& viewer = shownViewer();
    // load takes the PDF's path and, to succeed, must find the rendered pictures under pictures()
    // as well.
    ASSERT_TRUE(viewer.load(booklet_));
    EXPECT_EQ(viewer.pageCount(), document_.pageCount());
}

struct Missing {
    const char* name;
    std::function<void(const QString& booklet, const QString& pages)> take;
};

class BookletPicturesMissing : public BookletPictures, public ::testing::WithParamInterface<Missing> {};

TEST_P(BookletPicturesMissing, LeaveTheViewerEmpty) {
    ASSERT_EQ(render(72), 0);
    // Each case renders the pictures first and then takes away or spoils one piece, so the viewer
    // has everything but that piece.
    GetParam().take(booklet_, pagesFolder());
    platform::PagePicturesViewer& viewer = shownViewer();
    EXPECT_FALSE(viewer.load(booklet_));
    EXPECT_EQ(viewer.pageCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, BookletPicturesMissing,
    ::testing::Values(
        Missing{"no_pdf", [](const QString& booklet, const QString&) { QFile::remove(booklet); }},
        Missing{"no_pictures", [](const QString&, const QString& pages) { QDir(pages).removeRecursively(); }},
        Missing{"pictures_of_another_name",
                [](const QString&, const QString& pages) {
                    // The pictures remain on disk, but under a folder name that no longer follows
                    // the booklet's name.
                    QDir().rename(pages, pages + QStringLiteral(" 2"));
                }},
        // A file under the booklet's name that is no PDF, as the PDF engine
        // refuses it.
        Missing{"not_a_pdf",
                [](const QString& booklet, const QString&) {
                    QFile file(booklet);
                    // Truncate overwrites the PDF itself while its pictures stay in place.
                    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write("not a booklet");
                }}),
    [](const ::testing::TestParamInfo<Missing>& info) { return std::string(info.param.name); });

TEST_F(BookletPictures, PageKeysMoveAPageAndZoomKeysScaleThePages) {
    ASSERT_EQ(render(72), 0);
    platform::PagePicturesViewer& viewer = shownViewer();
    ASSERT_TRUE(viewer.load(booklet_));
    ASSERT_EQ(viewer.currentPage(), 0);
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.currentPage(), 1);
    QTest::keyClick(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer.currentPage(), 0);
    // A second PageUp on the first page leaves the viewer on page 0.
    QTest::keyClick(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer.currentPage(), 0);

    // The width of the scroll area's sheet at zoom 1.0, kept to compare against after zooming in
    // and after resetting.
    const int sheet = viewer.QScrollArea::widget()->width();
    QTest::keyClick(&viewer, Qt::Key_Plus);
    // One Plus step raises the zoom from 1.0 to 1.25.
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.25);
    EXPECT_GT(viewer.QScrollArea::widget()->width(), sheet);
    // A Persian page is read from its right edge.
    EXPECT_GT(viewer.horizontalScrollBar()->maximum(), 0);
    // Once the sheet is wider than the view, the scroll bar must rest at its maximum, which puts
    // the right edge in view.
    EXPECT_EQ(viewer.horizontalScrollBar()->value(), viewer.horizontalScrollBar()->maximum());
    // Zooming keeps the page in view.
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    QTest::keyClick(&viewer, Qt::Key_Plus);
    EXPECT_EQ(viewer.currentPage(), 1);
    // The 0 key resets the zoom to 1.0, and the sheet must return exactly to its earlier width.
    QTest::keyClick(&viewer, Qt::Key_0);
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.0);
    EXPECT_EQ(viewer.QScrollArea::widget()->width(), sheet);
    // The zoom stops at a quarter.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&viewer, Qt::Key_Minus);
    // Ten Minus steps from 1.0 ask for more than the zoom allows; it must stop exactly at 0.25.
    EXPECT_DOUBLE_EQ(viewer.zoom(), 0.25);
}

TEST_F(BookletPictures, PrintsEveryPageOrTheChosenOnesAndACancelPrintsNothing) {
    ASSERT_EQ(render(72), 0);
    platform::PagePicturesViewer& viewer = shownViewer();
    ASSERT_TRUE(viewer.load(booklet_));

    const struct {
        const char* name;
        // first and last are 1-based and inclusive; pages is how many pages the printed PDF must
        // have. beyond_the_end is cut off at the last page: with 5 pages it prints pages 2 to 5,
        // which is 4 pages.
        int first, last, pages;
    } ranges[] = {{"all", 1, viewer.pageCount(), viewer.pageCount()},
                  {"second_only", 2, 2, 1},
                  {"beyond_the_end", 2, 99, viewer.pageCount() - 1}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.name);
        // Each range prints to its own PDF file, which is then loaded back so its pages can be
        // counted.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString out = dir_.filePath(QString::fromUtf8(range.name) + QStringLiteral(".pdf"));
        printer.setOutputFileName(out);
        ASSERT_TRUE(viewer.printTo(printer, range.first, range.last));
        QPdfDocument printed;
        ASSERT_EQ(printed.load(out), QPdfDocument::Error::None);
        EXPECT_EQ(printed.pageCount(), range.pages);
    }

    ScriptedModal modal;
    // The scripted print dialog is answered with cancel. print() must then return false after
    // exactly one print call, and the recorded call's style must equal the page count.
    modal.printAnswers = {false};
    EXPECT_FALSE(viewer.print());
    ASSERT_EQ(modal.count(ScriptedModal::Call::Kind::Print), 1);
    EXPECT_EQ(modal.calls.back().style, viewer.pageCount());
}

} // namespace
