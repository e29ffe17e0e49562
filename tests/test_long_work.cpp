// Long reports written page by page: a progress window with a cancel button
// over the preview, window events between the pages, and no file left behind
// by a cancelled or failed run.
#include "data/record_view.h"
#include "platform/durable_file.h"
#include "platform/fonts.h"
#include "platform/long_work.h"
#include "platform/report/preview_window.h"
#include "platform/report/printout.h"
#include "platform/report/report.h"
#include "support/app_folder.h"
#include "support/progress_watch.h"
#include "support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include <memory>

using pentarix::RecordView;
using pentarix::platform::PartialFile;
using pentarix::test::AppFolder;
using pentarix::test::ProgressWatcher;
using pentarix::test::progressWindow;
using pentarix::test::ScriptedModal;
namespace report = pentarix::report;

namespace {

// With listDocument's page layout, 3000 rows at four to a page make 750 pages, above the 500 the
// preview test requires, so writing lasts long enough for the progress window to be seen between
// pages.
constexpr int kRows = 3000; // four rows to a page: hundreds of pages

// Examinees L00001 .. Ln, made by the database itself in one statement.
void registerLongList(const AppFolder& folder, int n) {
    // A recursive SELECT makes every row inside the database in one statement. printf('L%05d')
    // pads the number to five digits, giving codes L00001 to L03000 that sort in the order they
    // were made.
    folder.exec(
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                       "INSERT INTO IDE (Code, FName, LName, Jens, Sen, Taahol, Tahsil, \"Group\") "
                       "SELECT printf('L%05d', i), 'علی', 'رضایی', 'مرد', '30', 'مجرد', 'ليسانس', 'A' FROM k")
            .arg(n));
}

// Four rows of 1000 twips to a page, a header on each.
report::ReportDocument listDocument() {
    report::ReportDocument doc;
    doc.title = QStringLiteral("فهرست بلند");
    // 8000 by 6000 twips with 500-twip margins leaves a 7000-wide body and 5000 of height; after
    // the 500-twip page header, 4500 remain, room for four detail bands of 1000 but not five.
    doc.page.paperWidth = 8000;
    doc.page.paperHeight = 6000;
    doc.page.leftMargin = doc.page.rightMargin = doc.page.topMargin = doc.page.bottomMargin = 500;
    doc.page.bodyWidth = 7000;
    report::TextStyle style;
    style.font = pentarix::fonts::nazanin(10);
    doc.pageHeader().setHeight(500);
    // The header label spans the whole 7000-twip body width.
    doc.pageHeader().addLabel(QStringLiteral("Label2"), QRect(0, 0, 7000, 450), QStringLiteral("فهرست"),
                              style);
    doc.detail().setHeight(1000);
    // The text boxes show each row's Code and LName; their 900-twip height stays inside the
    // 1000-twip band.
    doc.detail().addTextBox(QStringLiteral("txtCode"), QRect(1000, 0, 3000, 900), QStringLiteral("Code"),
                            style);
    doc.detail().addTextBox(QStringLiteral("txtName"), QRect(4000, 0, 3000, 900), QStringLiteral("LName"),
                            style);
    return doc;
}

// Returns -1 when the file is missing or not readable as a PDF, so a run that left no target
// compares equal to -1.
int pdfPageCount(const QString& path) {
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None) return -1;
    return pdf.pageCount();
}

// One parameter row: whether the operator cancels midway, and whether the target held a file
// before the run.
struct LongPdfCase {
    const char* name;
    bool cancel;
    bool earlierFile; // a file of the target's name was there before
};

class LongPdf : public ::testing::TestWithParam<LongPdfCase> {
protected:
    AppFolder folder;
    ScriptedModal modal;
};

TEST_P(LongPdf, ShowsProgressAndLeavesAWholeFileOrNone) {
    const LongPdfCase& c = GetParam();
    registerLongList(folder, kRows);
    RecordView ide(folder.databasePath(), QStringLiteral("IDE"));
    report::Report rep(listDocument());
    rep.setRowSource(ide);
    rep.Show();
    report::PreviewWindow* preview = rep.preview();
    ASSERT_NE(preview, nullptr);
    // Taken from the preview before any writing; a finished PDF must hold exactly this many pages.
    const int pages = preview->pageCount();
    ASSERT_GT(pages, 500);
    const QString target = folder.filePath(QStringLiteral("list.pdf"));
    // The pages are written under this name first, while the target keeps what it had.
    const QString partial = PartialFile::partialPathOf(target);
    if (c.earlierFile) {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        // Seven bytes, the size the watcher and the cancelled case compare the earlier file
        // against.
        earlier.write("earlier");
    }
    bool partWritten = false;
    bool targetUntouched = false;
    // The callback runs while the progress window is up between pages: it records both files'
    // state at that moment and, in cancelling cases, presses the window's cancel button.
    ProgressWatcher watcher([&](QWidget& window) {
        partWritten = QFile::exists(partial);
        // With an earlier file, untouched means it still has its 7 bytes; without one, no target
        // may exist yet.
        targetUntouched = c.earlierFile ? QFile(target).size() == 7 : !QFile::exists(target);
        if (c.cancel) window.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    watcher.start();
    // The scripted save dialog answers the PDF button with the target path.
    modal.fileAnswers.push_back(target);
    // The click returns once writing has ended, finished or cancelled; every check below looks at
    // what it left behind.
    preview->pdfButton->click();

    EXPECT_TRUE(watcher.seenMidway) << "no window events ran between the pages";
    EXPECT_TRUE(partWritten) << "the pages go into the partial file";
    EXPECT_TRUE(targetUntouched) << "the target waits for the whole file";
    // A null progress window means it was closed when the run ended.
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(partial));
    // No failure is told; a whole file is, with where it went.
    EXPECT_EQ(modal.messages().size(), c.cancel ? 0 : 1)
        << modal.messages().join(QLatin1Char('|')).toStdString();
    if (!c.cancel && !modal.messages().isEmpty()) {
        // Only the icon bits of the box's style are compared: a finished file is announced with
        // the information icon.
        EXPECT_EQ(modal.calls.back().style & 0xF0, pentarix::platform::style::kIconInformation);
    }
    if (c.cancel) {
        // Without an earlier file both sides are -1 and the check passes; with one, its 7 bytes
        // must have survived the cancel.
        EXPECT_EQ(c.earlierFile ? QFile(target).size() : -1, c.earlierFile ? 7 : -1);
        EXPECT_EQ(QFile::exists(target), c.earlierFile);
    } else {
        EXPECT_EQ(pdfPageCount(target), pages);
    }
    // The preview goes on working.
    ASSERT_TRUE(preview->isVisible());
    // Paging forward from the first page must reach page index 1 and draw it: the preview still
    // works after the export.
    preview->nextButton->click();
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_FALSE(preview->currentPageImage().isNull());
    preview->close();
    // Lets the close be delivered before the report and its preview go out of scope.
    QApplication::processEvents();
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Report, LongPdf,
                         ::testing::Values(LongPdfCase{"written_whole", false, false},
                                           LongPdfCase{"replaces_an_earlier_file", false, true},
                                           LongPdfCase{"cancelled_leaves_no_file", true, false},
                                           LongPdfCase{"cancelled_keeps_the_earlier_file", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A printer that prints into a file, and the PDF written without a preview:
// cancelled midway, neither leaves a file; finished, each holds every page.
struct LongOutputCase {
    const char* name;
    bool printer;
    bool cancel;
};

class LongOutput : public ::testing::TestWithParam<LongOutputCase> {
protected:
    AppFolder folder;
    ScriptedModal modal;
};

TEST_P(LongOutput, CancelLeavesNoFile) {
    const LongOutputCase& c = GetParam();
    registerLongList(folder, kRows);
    RecordView ide(folder.databasePath(), QStringLiteral("IDE"));
    report::Report rep(listDocument());
    rep.setRowSource(ide);
    // The page count comes straight from the printout, with no preview shown.
    const int pages = rep.printout()->pageCount();
    const QString target = folder.filePath(QStringLiteral("out.pdf"));
    // Finishing cases only let the watcher see the window midway; cancelling cases also press
    // cancel.
    ProgressWatcher watcher([&](QWidget& window) {
        if (c.cancel) window.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    watcher.start();
    bool done = false;
    if (c.printer) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        // The printer path drives the printout itself: a LongWork sized by the page count supplies
        // the per-page callback, and done is true only when print returns WorkEnd::Done.
        pentarix::platform::LongWork work(nullptr, QStringLiteral("چاپ"), pages);
        done = rep.printout()->print(printer, work.unitDone()) == pentarix::platform::WorkEnd::Done;
        // The printer still names the target after the run, cancelled or not.
        EXPECT_EQ(printer.outputFileName(), target);
    } else {
        // writePdf does the same job with no printer object and returns true only for a finished
        // file.
        done = rep.writePdf(target);
    }
    EXPECT_TRUE(watcher.seenMidway);
    EXPECT_EQ(done, !c.cancel);
    EXPECT_EQ(pdfPageCount(target), c.cancel ? -1 : pages);
    EXPECT_FALSE(QFile::exists(PartialFile::partialPathOf(target)));
    // "*.pdf*" together with QDir::Hidden also lists hidden files and any whose name starts with
    // the target's, so a cancelled run must leave no such file and a finished one only out.pdf.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden).size(),
              c.cancel ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Report, LongOutput,
                         ::testing::Values(LongOutputCase{"printer_into_a_file_finished", true, false},
                                           LongOutputCase{"printer_into_a_file_cancelled", true, true},
                                           LongOutputCase{"pdf_without_preview_finished", false, false},
                                           LongOutputCase{"pdf_without_preview_cancelled", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
