// The list of examinees exported from the report preview, read back by
// readers that are not ours: Python's csv module and openpyxl.
#include "data/record_view.h"
#include "data/sqlite.h"
#include "platform/file_texts.h"
#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "scoring/data_r_print.h"
#include "scoring/export_dialog.h"
#include "scoring/export_texts.h"
#include "scoring/list_export.h"
#include "support/app_folder.h"
#include "support/fresh_home.h"
#include "support/progress_watch.h"
#include "support/scripted_modal.h"
#include "support/shots.h"
#include "figures/item_key.h"
#include "testing/frm_test_texts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QWidget>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using pentarix::RecordView;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;
namespace list_export = pentarix::list_export;
namespace sql = pentarix::sql;

namespace {

// The number of items on a sheet, and of the numbered answer columns "1" to "50" in Answer.
constexpr int kItems = 50;

// Reads each literal as UTF-8 so that the Persian literals arrive whole; order is kept.
QStringList texts(std::initializer_list<const char*> utf8) {
    QStringList out;
    for (const char* t : utf8)
        out << QString::fromUtf8(t);
    return out;
}

// The IDE columns in the order insert binds them. The same order is used by Examinee::ide,
// expectedRow and the CSV cell test's column lookup, and all 15 must be present in each examinee.
const QStringList kFields = texts({"Code", "FName", "LName", "Jens", "Sen", "Taahol", "Tahsil", "Group",
                                   "Date", "Time", "E", "A", "C", "ES", "O"});
// The columns a workbook must give back as numbers, and whose plain numbers a CSV writes without
// an apostrophe.
const QStringList kNumberFields = texts({"Sen", "E", "A", "C", "ES", "O"});

// An examinee as stored; an empty text is stored as NULL.
struct Examinee {
    QStringList ide;     // the fields of kFields, in order
    QString answerCode;  // the answer sheet's code; empty: no sheet
    QStringList answers; // 50 stored values
};

QStringList answersFrom(int seed, bool complete) {
    QStringList out;
    // Each value is (item * seed) % 5 + 1, always 1 to 5; for seed 3, item 2 gives 6 % 5 + 1 = 2.
    // An incomplete sheet leaves empty every item where item % 3 is 0 (3, 6, ..., 48).
    for (int item = 1; item <= kItems; ++item) {
        out << ((complete || item % 3) ? QString::number((item * seed) % 5 + 1) : QString());
    }
    return out;
}

// Values a spreadsheet or a CSV reader is most likely to get wrong.
std::vector<Examinee> awkwardExaminees() {
    // The second examinee's stored code " 42 " has a sheet coded "42". The third has no sheet, so
    // all of its answer cells are expected empty.
    return {
        {texts({"007", "O'Brien", "\"Quoted\" name, Jr.", "مرد", "25", "متاهل", "کارشناسی, ارشد", "G,1",
                "1403/01/05", "10:30", "30", "31", "32", "33", "34"}),
         QStringLiteral("007"), answersFrom(3, true)},
        // The answer sheet is found by the code trimmed.
        {texts({" 42 ", "line\nbreak", "Mixed فارسی Latin", "زن", "", "مجرد", "a\r\nb", "it's", "1403/02/10",
                "09:05", "", "", "", "", ""}),
         QStringLiteral("42"), answersFrom(7, false)},
        {texts({"X3", "=SUM(A1)", "'lead", "مرد", "41", "", "", "ب", "1403/12/29", "23:59", "0", "50", "",
                "12", "7"}),
         QString(),
         {}},
    };
}

// Clears both tables first, so the export sees only the examinees given here, stored in the order
// they are listed.
void insert(const QString& database, const std::vector<Examinee>& examinees) {
    auto connection = sql::Connection::open(database.toStdString());
    connection.exec("DELETE FROM IDE; DELETE FROM Answer;");
    std::string ideSql = "INSERT INTO IDE (";
    std::string answerSql = "INSERT INTO Answer (Code";
    for (int i = 0; i < kFields.size(); ++i)
        ideSql += (i ? ", " : "") + sql::quoteIdentifier(kFields[i].toStdString());
    // One numbered parameter per field, ?1 to ?15. The Answer statement takes ?1 for the code and
    // ?2 to ?51 for the items.
    ideSql += ") VALUES (?1";
    for (int i = 2; i <= kFields.size(); ++i)
        ideSql += ", ?" + std::to_string(i);
    for (int item = 1; item <= kItems; ++item)
        answerSql += ", " + sql::quoteIdentifier(std::to_string(item));
    answerSql += ") VALUES (?1";
    for (int i = 2; i <= kItems + 1; ++i)
        answerSql += ", ?" + std::to_string(i);
    sql::Statement ide(connection, ideSql + ")");
    sql::Statement answer(connection, answerSql + ")");
    // An empty text is bound as NULL, as the Examinee comment says, so an empty cell in the export
    // stands for a stored NULL.
    const auto bind = [](sql::Statement& s, int index, const QString& value) {
        if (value.isEmpty())
            s.bindNull(index);
        else
            s.bindText(index, value.toStdString());
    };
    for (const Examinee& e : examinees) {
        for (int i = 0; i < e.ide.size(); ++i)
            bind(ide, i + 1, e.ide[i]);
        // Reset after each row readies the one prepared statement for the next examinee's values.
        ide.step();
        ide.reset();
        // An examinee without an answer code gets no Answer row at all.
        if (e.answerCode.isEmpty()) continue;
        bind(answer, 1, e.answerCode);
        for (int i = 0; i < kItems; ++i)
            bind(answer, i + 2, e.answers[i]);
        answer.step();
        answer.reset();
    }
}

// A spreadsheet runs a cell that begins with one of these as a formula (or
// reads it as a number); such a cell is written with an apostrophe before
// it, as text. A number column keeps plain numbers as they are.
QString asCsvShowsIt(const QString& text, bool number) {
    // Digits with an optional fraction. "-5" does not match, so even in a number column it is
    // written as text with an apostrophe.
    static const QRegularExpression plainNumber(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (number && plainNumber.match(text).hasMatch()) return text;
    // A leading =, +, -, @, tab or carriage return makes the cell run. "=SUM(A1)" becomes
    // "'=SUM(A1)", while "007" is left as it is because '0' is not among them.
    const bool runs = !text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front());
    return runs ? QLatin1Char('\'') + text : text;
}

// Prints the file as JSON: rows of cells, and for a workbook the look of
// its sheets. Numbers stay numbers, empty cells null.
const char* kReader = R"PY(
import csv, json, sys
kind, path = sys.argv[1], sys.argv[2]
if kind == "csv":
    raw = open(path, "rb").read()
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = [row for row in csv.reader(f)]
    lines = raw.split(b"\n")
    out = {"bom": raw.startswith(b"\xef\xbb\xbf"), "crlf": raw.endswith(b"\r\n"), "rows": rows}
else:
    import openpyxl
    from openpyxl.utils.escape import unescape
    book = openpyxl.load_workbook(path)
    # A carriage return is carried as _x000D_, as the format says; Excel
    # decodes it and openpyxl leaves that to its caller for inline strings.
    def cell(v):
        return unescape(v) if isinstance(v, str) else v
    def sheet(ws):
        return {"rows": [[cell(v) for v in r] for r in ws.iter_rows(values_only=True)],
                "rtl": bool(ws.sheet_view.rightToLeft), "frozen": ws.freeze_panes,
                "bold": all(c.font.b for c in ws[1])}
    out = {"sheets": book.sheetnames, "examinees": sheet(book.worksheets[0]), "items": sheet(book.worksheets[1])}
json.dump(out, sys.stdout)
)PY";

// Runs the reader script with the kind and path as its arguments and waits up to 60 seconds. A
// nonzero exit shows the script's error output. Output that does not parse gives an empty object,
// so the checks that follow fail.
QJsonObject readBack(const QString& kind, const QString& path) {
    QProcess python;
    python.start(QStringLiteral(PENTARIX_PYTHON3),
                 {QStringLiteral("-c"), QString::fromUtf8(kReader), kind, path});
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object();
}

struct Case {
    // Names the instantiation. answers adds the 50 item columns; names false drops FName and LName
    // from every row and from the headers.
    const char* name;
    list_export::Format format;
    bool answers;
    bool names;
};

// Each test starts from the awkward examinees shown in the list report. Every export is started
// through the preview's buttons, as the operator starts it.
class Export : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        insert(folder.databasePath(), examinees);
        // Kept as a member because the list reads its rows from this view for as long as the
        // preview is open.
        view = std::make_unique<RecordView>(folder.databasePath(), QStringLiteral("IDE"));
        pentarix::DataRPrint& list = pentarix::dataRPrint();
        list.setRowSource(*view);
        // Fills Label9 of Section4 before the report is shown.
        list.setLabelText(QStringLiteral("Section4"), QStringLiteral("Label9"),
                          QStringLiteral("کلینیک آرامش"));
        list.Show();
        // The preview belongs to the report and not to the fixture; TearDown closes it if it was
        // found.
        preview = list.report().preview();
        ASSERT_NE(preview, nullptr);
    }
    void TearDown() override {
        if (preview) preview->close();
        // Runs the pending deferred deletions now, so the closed windows are gone before the next
        // test builds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Presses the preview's button, makes the choices and names the file.
    void exportThroughPreview(const Case& c, const QString& target) {
        // Buttons are found by object name. Any format other than Csv or Xlsx takes the SPSS
        // button.
        const char* button = c.format == list_export::Format::Csv    ? "csvButton"
                             : c.format == list_export::Format::Xlsx ? "excelButton"
                                                                     : "spssButton";
        auto* action = preview->findChild<QToolButton*>(QLatin1String(button));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->click();
        // The dialog is looked up as a child of the preview by its object name, and must already
        // be visible after the click.
        auto* dialog = preview->findChild<pentarix::ExportDialog*>(QStringLiteral("ExportDialog"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        dialog->withAnswers->setChecked(c.answers);
        dialog->withoutNames->setChecked(!c.names);
        pentarix::test::saveShot(preview, QStringLiteral("export_preview"));
        pentarix::test::saveShot(dialog, QStringLiteral("export_dialog"));
        // The file dialog's answer is queued before Continue is pressed, so the request the export
        // makes receives target; ExportPlace passes an empty name to cancel.
        modal.fileAnswers.push_back(target);
        dialog->continueButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The cells expected for an examinee: text as stored, numbers as numbers.
    static QJsonArray expectedRow(const Examinee& e, const Case& c, bool typed) {
        // For a workbook (typed), an empty text becomes null, a number column becomes a double and
        // other text stays text. For CSV, every cell is the string asCsvShowsIt gives. For
        // example, Sen "41" becomes 41.0 in a workbook and "41" in a CSV.
        QJsonArray row;
        const auto cell = [&](const QString& text, bool number) {
            if (!typed)
                row.append(asCsvShowsIt(text, number));
            else if (text.isEmpty())
                row.append(QJsonValue::Null);
            else if (number)
                row.append(text.toDouble());
            else
                row.append(text);
        };
        for (int i = 0; i < kFields.size(); ++i) {
            // Skips the same two columns that the dialog's withoutNames choice drops.
            if (!c.names && (kFields[i] == QLatin1String("FName") || kFields[i] == QLatin1String("LName")))
                continue;
            cell(e.ide[i], kNumberFields.contains(kFields[i]));
        }
        if (!c.answers) return row;
        // An examinee without a sheet gets 50 empty answer cells; answer cells are number cells.
        for (int i = 0; i < kItems; ++i)
            cell(e.answerCode.isEmpty() ? QString() : e.answers[i], true);
        return row;
    }

    void expectRows(const QJsonArray& rows, const Case& c, bool typed) {
        // One header row, then one row per examinee in the order they were stored.
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(examinees.size()) + 1);
        const QStringList headers = list_export::headers({c.answers, c.names});
        // The header is compared as a variant list, which holds for both the CSV strings and the
        // workbook cells.
        EXPECT_EQ(rows[0].toArray().toVariantList(), QVariant(headers).toList());
        for (std::size_t r = 0; r < examinees.size(); ++r) {
            const QJsonArray got = rows[static_cast<qsizetype>(r) + 1].toArray();
            const QJsonArray want = expectedRow(examinees[r], c, typed);
            ASSERT_EQ(got.size(), want.size()) << "row " << r;
            for (qsizetype i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i], want[i])
                    << "row " << r << " column " << headers[i].toStdString() << ": "
                    << QJsonDocument(QJsonArray{got[i]}).toJson().toStdString() << " for "
                    << QJsonDocument(QJsonArray{want[i]}).toJson().toStdString();
            }
        }
    }

    void expectItemsSheet(const QJsonObject& items) {
        // The header row and one row per item. Column 0 is the item's number, column 2 its
        // direction by ItemKey, column 3 its text from QU; column 1 is not checked.
        const QJsonArray rows = items[QStringLiteral("rows")].toArray();
        ASSERT_EQ(rows.size(), kItems + 1);
        for (int item = 1; item <= kItems; ++item) {
            const QJsonArray row = rows[item].toArray();
            EXPECT_EQ(row[0].toDouble(), item);
            EXPECT_EQ(row[2].toString(), pentarix::ItemKey::isReversed(item)
                                             ? pentarix::export_texts::kReversed
                                             : pentarix::export_texts::kForward);
            EXPECT_EQ(row[3].toString(),
                      folder.scalar(QStringLiteral("SELECT QU FROM QU WHERE ID = %1").arg(item)));
        }
        EXPECT_TRUE(items[QStringLiteral("rtl")].toBool());
    }

    AppFolder folder;
    ScriptedModal modal;
    std::vector<Examinee> examinees = awkwardExaminees();
    std::unique_ptr<RecordView> view;
    pentarix::report::PreviewWindow* preview = nullptr;
};

TEST_P(Export, ReadsBackCellForCellAndIsPrivate) {
    const Case& c = GetParam();
    const bool csv = c.format == list_export::Format::Csv;
    const QString target = folder.filePath(csv ? QStringLiteral("list.csv") : QStringLiteral("list.xlsx"));
    exportThroughPreview(c, target);
    // Told where the file is, its path kept left to right in the Persian text.
    ASSERT_EQ(modal.messages().size(), 1) << modal.messages().join(u'\n').toStdString();
    // The path is looked for in native separators between a left-to-right isolate and its closing
    // mark.
    EXPECT_TRUE(modal.messages().front().contains(
        QStringLiteral("\u2066") + QDir::toNativeSeparators(target) + QStringLiteral("\u2069")))
        << modal.messages().front().toStdString();
    // Only the masked part of the style is compared with the information icon.
    EXPECT_EQ(modal.calls.back().style & 0xF0, pentarix::platform::style::kIconInformation);
    ASSERT_TRUE(QFile::exists(target));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    // Of the permission bits only the owner's read and write may be set.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // After a successful export, no partial file is left beside the target.
    EXPECT_FALSE(QFile::exists(list_export::partialPath(target)));
    // The export leaves the preview open, so the operator can export again.
    EXPECT_TRUE(preview->isVisible());
    const QJsonObject read = readBack(csv ? QStringLiteral("csv") : QStringLiteral("xlsx"), target);
    if (csv) {
        EXPECT_TRUE(read[QStringLiteral("bom")].toBool());
        // A UTF-8 byte order mark at the start and a CR LF at the very end.
        EXPECT_TRUE(read[QStringLiteral("crlf")].toBool());
        expectRows(read[QStringLiteral("rows")].toArray(), c, false);
        return;
    }
    const QJsonObject sheet = read[QStringLiteral("examinees")].toObject();
    EXPECT_TRUE(sheet[QStringLiteral("rtl")].toBool());
    // Freezing at A2 keeps the header row in view; the header cells are bold.
    EXPECT_EQ(sheet[QStringLiteral("frozen")].toString(), QStringLiteral("A2"));
    EXPECT_TRUE(sheet[QStringLiteral("bold")].toBool());
    expectRows(sheet[QStringLiteral("rows")].toArray(), c, true);
    expectItemsSheet(read[QStringLiteral("items")].toObject());
}

// Every combination of the two formats with the two choices: eight runs.
INSTANTIATE_TEST_SUITE_P(
    Lists, Export,
    ::testing::Values(Case{"csv_answers_names", list_export::Format::Csv, true, true},
                      Case{"csv_answers_no_names", list_export::Format::Csv, true, false},
                      Case{"csv_plain_names", list_export::Format::Csv, false, true},
                      Case{"csv_plain_no_names", list_export::Format::Csv, false, false},
                      Case{"xlsx_answers_names", list_export::Format::Xlsx, true, true},
                      Case{"xlsx_answers_no_names", list_export::Format::Xlsx, true, false},
                      Case{"xlsx_plain_names", list_export::Format::Xlsx, false, true},
                      Case{"xlsx_plain_no_names", list_export::Format::Xlsx, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The export is proposed in the documents folder, which the dialog can open
// also on an account that has none yet.
class ExportPlace : public Export {};

TEST_P(ExportPlace, IsProposedInTheDocumentsFolder) {
    pentarix::test::FreshHome home;
    // The empty name cancels the export, so only the request itself and its proposed directory are
    // checked.
    exportThroughPreview(GetParam(), QString()); // cancelled
    ASSERT_EQ(modal.fileRequests.size(), 1u);
    // The proposed folder is the fresh home's documents folder, and it exists as a folder
    // afterwards; a cancelled export shows no message.
    EXPECT_EQ(modal.fileRequests.front().directory, home.documents());
    EXPECT_TRUE(QFileInfo(home.documents()).isDir());
    EXPECT_TRUE(modal.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lists, ExportPlace,
                         ::testing::Values(Case{"csv", list_export::Format::Csv, true, true},
                                           Case{"xlsx", list_export::Format::Xlsx, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Permissions do not stop root: the export then runs with a file system
// identity of nobody, as an operator's own account would.
class NotRoot {
public:
    // Only when the effective user is root is the file system identity switched; in ordinary runs
    // this does nothing. setfsuid changes only the identity used for permission checks on files.
    NotRoot() : root_(::geteuid() == 0) {
        if (root_) ::setfsuid(65534);
    }
    ~NotRoot() {
        // Gives the file system identity back to root once the export has run.
        if (root_) ::setfsuid(0);
    }
    NotRoot(const NotRoot&) = delete;
    NotRoot& operator=(const NotRoot&) = delete;

private:
    bool root_;
};

class ExportFailure : public Export {};

TEST_P(ExportFailure, IntoAReadOnlyFolderIsToldInPersianAndLeavesNoFile) {
    const Case& c = GetParam();
    const QString locked = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and search only, for the owner and others: nothing can be created in the folder.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QString target = QDir(locked).filePath(QStringLiteral("list.out"));
    {
        // Scoped to the export alone, so that the setup before it and the checks after it run
        // under the test's own identity.
        NotRoot notRoot;
        exportThroughPreview(c, target);
    }
    ASSERT_EQ(modal.messages().size(), 1);
    EXPECT_TRUE(modal.messages().front().startsWith(pentarix::export_texts::kFailed));
    EXPECT_TRUE(modal.messages().front().contains(pentarix::export_texts::kFolderNotWritable));
    // Hidden entries are listed too, so a leftover of any name is caught.
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(preview->isVisible());
    // Gives the owner write permission again once the checks are done.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Lists, ExportFailure,
                         ::testing::Values(Case{"csv", list_export::Format::Csv, true, true},
                                           Case{"xlsx", list_export::Format::Xlsx, true, true},
                                           Case{"sav", list_export::Format::Sav, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A name the system takes for the file but not for the partial file beside
// it: the operator is told that the name is too long.
TEST_P(ExportFailure, ForANameNearTheLimitSaysTheNameIsTooLong) {
    const Case& c = GetParam();
    const QString ending = list_export::ending(c.format);
    const QString name = QStringLiteral("ف").repeated(120) + ending; // 240 bytes and the ending
    // The target itself must be a name the system accepts; otherwise the test would not tell the
    // partial file's refusal from the target's.
    ASSERT_LE(QFile::encodeName(name).size(), 255);
    const QString target = folder.filePath(name);
    exportThroughPreview(c, target);
    ASSERT_EQ(modal.messages().size(), 1);
    EXPECT_TRUE(modal.messages().front().startsWith(pentarix::export_texts::kFailed));
    EXPECT_TRUE(modal.messages().front().contains(pentarix::file_texts::kNameTooLong))
        << modal.messages().front().toStdString();
    EXPECT_TRUE(preview->isVisible());
}

// Cells a spreadsheet would run as formulas, or turn into numbers, are read
// back as the text the operator typed with an apostrophe before it; the
// scores and other plain numbers stay numbers.
struct CellCase {
    const char* name;
    // The kFields column overwritten in the base row.
    const char* field;
    // The value written to the database.
    QString stored;
    QString read; // as a spreadsheet's CSV reader gets it
};

// Each case changes one field of an otherwise plain row. The last four show that plain names, a
// minus inside a name, and plain numbers stay as they are.
const CellCase kCells[] = {
    {"code_with_equals", "Code", QStringLiteral("=1+2"), QStringLiteral("'=1+2")},
    {"code_as_a_phone_number", "Code", QStringLiteral("+989121234567"), QStringLiteral("'+989121234567")},
    {"code_with_minus", "Code", QStringLiteral("-5"), QStringLiteral("'-5")},
    {"first_name_with_at", "FName", QStringLiteral("@SUM(A1:A9)"), QStringLiteral("'@SUM(A1:A9)")},
    {"last_name_with_a_formula", "LName", QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"),
     QStringLiteral("'=HYPERLINK(\"http://x\",\"y\")")},
    {"group_with_a_tab", "Group", QStringLiteral("\t=1"), QStringLiteral("'\t=1")},
    {"education_with_a_carriage_return", "Tahsil", QStringLiteral("\r=1"), QStringLiteral("'\r=1")},
    {"age_below_zero", "Sen", QStringLiteral("-5"), QStringLiteral("'-5")},
    {"age_with_a_formula", "Sen", QStringLiteral("=2*3"), QStringLiteral("'=2*3")},
    {"plain_name", "FName", QStringLiteral("مریم"), QStringLiteral("مریم")},
    {"name_with_a_minus_inside", "LName", QStringLiteral("رضایی-نیا"), QStringLiteral("رضایی-نیا")},
    {"score", "E", QStringLiteral("30"), QStringLiteral("30")},
    {"age", "Sen", QStringLiteral("41"), QStringLiteral("41")},
};

TEST(CsvCells, ThatASpreadsheetWouldRunAreWrittenAsText) {
    AppFolder folder;
    std::vector<Examinee> rows;
    for (const CellCase& c : kCells) {
        Examinee e{texts({"", "علی", "رضایی", "مرد", "30", "مجرد", "", "A", "1403/01/05", "10:30", "1", "2",
                          "3", "4", "5"}),
                   QString(),
                   {}};
        // Codes c0, c1, ... keep the rows apart. A case whose field is Code overwrites this code,
        // and the answer code below follows it because it is copied afterwards.
        e.ide[0] = QStringLiteral("c%1").arg(rows.size());
        e.ide[kFields.indexOf(QLatin1String(c.field))] = c.stored;
        e.answerCode = e.ide[0];
        // The seed is the row's index plus 2.
        e.answers = answersFrom(static_cast<int>(rows.size()) + 2, true);
        rows.push_back(e);
    }
    insert(folder.databasePath(), rows);
    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    const QString target = folder.filePath(QStringLiteral("cells.csv"));
    // Written without answers and with names, so each row's cells stand in kFields order and the
    // field's index in kFields is its column.
    ASSERT_TRUE(list_export::write(view, {false, true}, list_export::Format::Csv, target).ok());
    const QJsonArray read = readBack(QStringLiteral("csv"), target)[QStringLiteral("rows")].toArray();
    // A header row and one row per case; case i is read from row i + 1.
    ASSERT_EQ(read.size(), static_cast<qsizetype>(std::size(kCells)) + 1);
    for (std::size_t i = 0; i < std::size(kCells); ++i) {
        const CellCase& c = kCells[i];
        const QJsonArray row = read[static_cast<qsizetype>(i) + 1].toArray();
        EXPECT_EQ(row[kFields.indexOf(QLatin1String(c.field))].toString().toStdString(), c.read.toStdString())
            << c.name;
    }
}

// A long list: its export shows progress over its window, lets the window
// events run while the file is written, and a cancel leaves no file (an
// earlier file of the name stays as it was).
struct LongCase {
    const char* name;
    list_export::Format format;
    bool cancel;
    bool earlierFile;
};

// 20000 rows, with answers.
class LongExport : public ::testing::TestWithParam<LongCase> {
protected:
    // Large enough for the export to show progress and for the watcher to see it midway.
    static constexpr int kRows = 20000;
    // Examinees L00001 .. with complete answer sheets, made by the database.
    void registerLongList() {
        QString answers;
        QString values;
        for (int item = 1; item <= kItems; ++item) {
            // Each item's value is item % 5 + 1, the same for every examinee; item 4, for
            // instance, stores '5'.
            answers += QStringLiteral(", \"%1\"").arg(item);
            values += QStringLiteral(", '%1'").arg(item % 5 + 1);
        }
        // The recursive query counts i from 1 to kRows, and printf makes the codes L00001 to
        // L20000, which the Answer rows repeat so that every examinee has a sheet.
        folder.exec(
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                           "INSERT INTO IDE (Code, FName, LName, Jens, Sen, \"Group\") "
                           "SELECT printf('L%05d', i), 'علی', 'رضایی', 'مرد', '30', 'A' FROM k")
                .arg(kRows));
        folder.exec(
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                           "INSERT INTO Answer (Code%2) SELECT printf('L%05d', i)%3 FROM k")
                .arg(kRows)
                .arg(answers, values));
    }
    AppFolder folder;
    ScriptedModal modal;
};

TEST_P(LongExport, ShowsProgressAndACancelLeavesNoFile) {
    const LongCase& c = GetParam();
    registerLongList();
    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    // A shown window for the export to put its progress window over.
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    const QString target = folder.filePath(QStringLiteral("long.out"));
    if (c.earlierFile) {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        // Seven bytes; a cancelled export must leave exactly this size behind.
        earlier.write("earlier");
    }
    bool partialWhileWriting = false;
    // Called with the progress window while it is up. It records whether the rows are going into
    // the partial file at that moment, and presses the progress window's cancelButton when the
    // case cancels.
    pentarix::test::ProgressWatcher watcher([&](QWidget& window) {
        partialWhileWriting = QFile::exists(list_export::partialPath(target));
        if (c.cancel) window.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    watcher.start();
    // Returns only when the export is done, so what the watcher saw happened while the file was
    // being written.
    const list_export::Result result = list_export::write(view, {true, true}, c.format, target, &owner);

    EXPECT_TRUE(watcher.seenMidway) << "no window events ran while the file was written";
    EXPECT_TRUE(partialWhileWriting) << "the rows go into the partial file";
    // The progress window is gone, and no message was shown, whether the export finished or was
    // cancelled.
    EXPECT_EQ(pentarix::test::progressWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(list_export::partialPath(target)));
    EXPECT_TRUE(modal.messages().isEmpty());
    if (c.cancel) {
        EXPECT_EQ(result.failure, list_export::Failure::Cancelled);
        // A cancel leaves the target only if there was an earlier file, and that file is still the
        // seven bytes written above.
        EXPECT_EQ(QFile::exists(target), c.earlierFile);
        if (c.earlierFile) {
            EXPECT_EQ(QFile(target).size(), 7);
        }
        return;
    }
    ASSERT_TRUE(result.ok());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only csv_written_whole reaches this point: a header and 20000 rows, each ending in a
    // newline.
    EXPECT_EQ(file.readAll().count('\n'), kRows + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LongExport,
    ::testing::Values(LongCase{"csv_written_whole", list_export::Format::Csv, false, true},
                      LongCase{"csv_cancelled_leaves_no_file", list_export::Format::Csv, true, false},
                      LongCase{"xlsx_cancelled_keeps_the_earlier_file", list_export::Format::Xlsx, true,
                               true},
                      LongCase{"sav_cancelled_keeps_the_earlier_file", list_export::Format::Sav, true, true},
                      LongCase{"sav_cancelled_leaves_no_file", list_export::Format::Sav, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A killed export leaves no torn file under the target's name, only its
// partial file beside it, which the next export to the same name clears.
class KilledExport : public LongExport {
protected:
    static const char* nameOf(list_export::Format format) {
        // The format's name as the helper program takes it on its command line.
        return format == list_export::Format::Xlsx ? "xlsx" : format == list_export::Format::Sav ? "sav" : "csv";
    }
};

TEST_P(KilledExport, LeavesNoTornFileAndTheNextExportClearsItsPartialFile) {
    const LongCase& c = GetParam();
    registerLongList();
    const QString target = folder.filePath(QStringLiteral("killed") + list_export::ending(c.format));
    const QString partial = list_export::partialPath(target);
    QProcess helper;
    // A separate process runs the export on the same database and target so that it can be killed
    // partway through.
    helper.start(QStringLiteral(PENTARIX_EXPORT_HELPER),
                 {folder.databasePath(), target, QString::fromLatin1(nameOf(c.format))});
    ASSERT_TRUE(helper.waitForStarted(10000));
    // Killed as soon as the rows go into the partial file.
    QElapsedTimer clock;
    clock.start();
    // Polls every 200 microseconds for up to 60 seconds, and stops early if the helper ends by
    // itself.
    while (!QFile::exists(partial) && helper.state() == QProcess::Running && clock.elapsed() < 60000)
        QThread::usleep(200);
    ASSERT_TRUE(QFile::exists(partial)) << "the export never began writing: " << helper.readAllStandardError().toStdString();
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished(10000));
    // A crash exit proves the kill came while the export was still running.
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << "the export ended before the kill";
    EXPECT_FALSE(QFile::exists(target)) << "a torn file under the target's name";

    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    // The second export goes to the same name in this process and must succeed, clearing the
    // partial file the killed one left.
    const list_export::Result result = list_export::write(view, {true, true}, c.format, target, &owner);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_GT(QFileInfo(target).size(), 0);
}

// Only the format matters here; cancel and the earlier file are not used.
INSTANTIATE_TEST_SUITE_P(Lists, KilledExport,
                         ::testing::Values(LongCase{"csv", list_export::Format::Csv, false, false},
                                           LongCase{"xlsx", list_export::Format::Xlsx, false, false},
                                           LongCase{"sav", list_export::Format::Sav, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- SPSS

// Reads an SPSS file with PSPP and prints it as JSON: the file's facts, its
// variables (name, label, measurement level), the value labels by variable
// name and the cases as PSPP writes their values (a missing number empty).
const char* kPsppReader = R"PY(
import csv, io, json, os, subprocess, sys, tempfile
pspp, path = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
data = os.path.join(work, "data.csv")
syntax = os.path.join(work, "read.sps")
out = os.path.join(work, "out.csv")
with open(syntax, "w", encoding="utf-8") as f:
    f.write("SYSFILE INFO FILE='%s'.\nGET FILE='%s'.\nDISPLAY DICTIONARY.\n"
            "SAVE TRANSLATE /OUTFILE='%s' /TYPE=CSV /FIELDNAMES /CELLS=VALUES /REPLACE.\n" % (path, path, data))
subprocess.run([pspp, "-O", "format=csv", "-o", out, syntax], check=True, capture_output=True)
tables, name = {}, None
for line in open(out, encoding="utf-8").read().split("\n"):
    if line.startswith("Table: "):
        name = line[7:]
        tables[name] = []
    elif line and name:
        tables[name].append(next(csv.reader(io.StringIO(line))))
info = {r[0]: r[1] for r in tables.get("File Information", []) if len(r) > 1}
variables = [{"name": r[0], "label": r[2], "level": r[3]} for r in tables.get("Variables", [])[1:]]
byLabel = {v["label"] or v["name"]: v["name"] for v in variables}
labels, current = {}, None
for r in tables.get("Value Labels", [])[1:]:
    if r[0]:
        current = byLabel[r[0]]
    labels.setdefault(current, {})[str(float(r[1]))] = r[2]
with open(data, encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
json.dump({"info": info, "variables": variables, "labels": labels, "rows": rows[1:] if rows else []}, sys.stdout)
)PY";

QJsonObject readWithPspp(const QString& path) {
    QProcess python;
    python.start(QStringLiteral(PENTARIX_PYTHON3),
                 {QStringLiteral("-c"), QString::fromUtf8(kPsppReader), QStringLiteral(PENTARIX_PSPP), path});
    // Waits up to 120 seconds for the script and PSPP together; a nonzero exit shows the script's
    // error output.
    python.waitForFinished(120000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The variables of an SPSS file: short ASCII names, the list's captions.
struct SpssVariable {
    // The variable's name in the file.
    const char* name;
    // The kFields column it comes from.
    const char* field;
    // The measurement level PSPP reports.
    const char* level;
};
// Listed in kFields order, so index i also selects the i-th caption of the list without answers.
const SpssVariable kSpssVariables[] = {
    {"code", "Code", "Nominal"},      {"fname", "FName", "Nominal"},     {"lname", "LName", "Nominal"},
    {"gender", "Jens", "Nominal"},    {"age", "Sen", "Scale"},           {"marital", "Taahol", "Nominal"},
    {"educ", "Tahsil", "Nominal"},    {"grp", "Group", "Nominal"},       {"regdate", "Date", "Nominal"},
    {"regtime", "Time", "Nominal"},   {"extra", "E", "Scale"},           {"agree", "A", "Scale"},
    {"consc", "C", "Scale"},          {"emostab", "ES", "Scale"},        {"open", "O", "Scale"},
};

// An examinee with every field filled; the answers of seed.
Examinee examinee(const char* code, const char* first, const char* last, int seed, bool complete) {
    // The code is also the answer sheet's code, so each such examinee has a sheet.
    return {texts({code, first, last, "زن", "29", "مجرد", "کارشناسی", "گروه ۱", "1403/05/12", "08:15", "31",
                   "28", "40", "22", "35"}),
            QString::fromUtf8(code), answersFrom(seed, complete)};
}

struct SpssCase {
    const char* name;
    std::vector<Examinee> examinees;
    bool names;
};

// The cases cover complete and incomplete sheets, an examinee without a sheet, quoted and Persian
// names, names left out, and an empty list that must give zero cases.
const SpssCase kSpssCases[] = {
    {"complete_sheets", {examinee("101", "مریم", "رضایی", 3, true), examinee("102", "Ali", "Karimi", 4, true)},
     true},
    {"missing_answers",
     {examinee("201", "سارا", "احمدی", 7, false),
      // No answer sheet at all, and an age and a score that are no numbers.
      {texts({"202", "رضا", "نوری", "مرد", "", "متاهل", "دیپلم", "B", "1403/01/01", "10:00", "", "12", "", "x",
              "50"}),
       QString(),
       {}}},
     true},
    {"persian_names_with_zwnj_and_apostrophes",
     {examinee("301", "علی‌رضا", "O'Brien", 2, true), examinee("302", "مهسا", "عبدالله‌زاده 'نیک'", 6, true),
      examinee("303", "\"Quoted\", Jr.", "ژاله-پور", 9, true)},
     true},
    {"without_names", {examinee("401", "مریم", "رضایی", 3, true), examinee("402", "علی‌رضا", "O'Brien", 8, false)},
     false},
    {"empty_list", {}, true},
};

// The same preparation as Export, with the examinees of the case and no clinic label.
class SpssExport : public ::testing::TestWithParam<SpssCase> {
protected:
    void SetUp() override {
        insert(folder.databasePath(), GetParam().examinees);
        view = std::make_unique<RecordView>(folder.databasePath(), QStringLiteral("IDE"));
        pentarix::DataRPrint& list = pentarix::dataRPrint();
        list.setRowSource(*view);
        list.Show();
        preview = list.report().preview();
        ASSERT_NE(preview, nullptr);
    }
    void TearDown() override {
        if (preview) preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AppFolder folder;
    ScriptedModal modal;
    std::unique_ptr<RecordView> view;
    pentarix::report::PreviewWindow* preview = nullptr;
};

TEST_P(SpssExport, ReadsBackInPsppWithEveryValueAndLabel) {
    const SpssCase& c = GetParam();
    const QString target = folder.filePath(QStringLiteral("list.sav"));
    auto* action = preview->findChild<QToolButton*>(QStringLiteral("spssButton"));
    ASSERT_NE(action, nullptr);
    {
        ASSERT_TRUE(action->isEnabled());
        action->click();
        auto* dialog = preview->findChild<pentarix::ExportDialog*>(QStringLiteral("ExportDialog"));
        ASSERT_NE(dialog, nullptr);
        dialog->withAnswers->setChecked(true);
        dialog->withoutNames->setChecked(!c.names);
        pentarix::test::saveShot(preview, QStringLiteral("export_preview_spss"));
        // The name is answered without an ending; the file is then looked for as list.sav, which
        // shows the ending is added.
        modal.fileAnswers.push_back(folder.filePath(QStringLiteral("list"))); // the ending is added
        dialog->continueButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(modal.messages().size(), 1) << modal.messages().join(u'\n').toStdString();
        EXPECT_EQ(modal.calls.back().style & 0xF0, pentarix::platform::style::kIconInformation);
        // The save request offers the SPSS filter.
        EXPECT_EQ(modal.fileRequests.front().filter, pentarix::export_texts::kSpssFilter);
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFile::exists(list_export::partialPath(target)));

    const QJsonObject read = readWithPspp(target);
    // The file declares UTF-8 and carries the export's own file label.
    EXPECT_EQ(read[QStringLiteral("info")][QStringLiteral("Encoding")].toString(), QStringLiteral("UTF-8"));
    EXPECT_EQ(read[QStringLiteral("info")][QStringLiteral("Label")].toString(),
              pentarix::export_texts::kSavFileLabel);

    // The variables: the list's fields, then the items.
    struct Expected {
        QString name;
        QString label;
        QString level;
        int field; // in kFields; -1 for an item
    };
    std::vector<Expected> expected;
    // Captions without answers and with names, 15 in kFields order, taken by index before any name
    // variable is skipped.
    const QStringList captions = list_export::headers({false, true});
    for (std::size_t i = 0; i < std::size(kSpssVariables); ++i) {
        const SpssVariable& v = kSpssVariables[i];
        if (!c.names && (QLatin1String(v.field) == QLatin1String("FName") || QLatin1String(v.field) == QLatin1String("LName")))
            continue;
        expected.push_back({QString::fromLatin1(v.name), captions[static_cast<qsizetype>(i)],
                            QString::fromLatin1(v.level), static_cast<int>(kFields.indexOf(QLatin1String(v.field)))});
    }
    for (int item = 1; item <= kItems; ++item) {
        const bool reversed = pentarix::ItemKey::isReversed(item);
        const QString text = folder.scalar(QStringLiteral("SELECT QU FROM QU WHERE ID = %1").arg(item));
        // The label joins the item's number, its direction and its text from QU.
        const QString label =
            QStringLiteral("سؤال %1 (%2): %3")
                .arg(QString::number(item),
                     reversed ? pentarix::export_texts::kReversed : pentarix::export_texts::kForward, text);
        // Item variables are q01 to q50, numbered with two digits, at the ordinal level.
        expected.push_back({QStringLiteral("q%1").arg(item, 2, 10, QLatin1Char('0')), label,
                            QStringLiteral("Ordinal"), -1});
    }
    const QJsonArray variables = read[QStringLiteral("variables")].toArray();
    ASSERT_EQ(variables.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QJsonObject v = variables[static_cast<qsizetype>(i)].toObject();
        EXPECT_EQ(v[QStringLiteral("name")].toString(), expected[i].name);
        EXPECT_EQ(v[QStringLiteral("label")].toString(), expected[i].label) << expected[i].name.toStdString();
        EXPECT_EQ(v[QStringLiteral("level")].toString(), expected[i].level) << expected[i].name.toStdString();
    }

    // Each item's values 1 to 5 name the option the test shows for them:
    // the stored value is keyed, so a reversed item's 1 is the top option.
    namespace t = pentarix::frm_test_texts;
    const QStringList options = {t::kOption1Caption.trimmed(), t::kOption2Caption.trimmed(),
                                 t::kOption3Caption.trimmed(), t::kOption4Caption.trimmed(),
                                 t::kOption5Caption.trimmed()};
    const QJsonObject labels = read[QStringLiteral("labels")].toObject();
    for (int item = 1; item <= kItems; ++item) {
        const QJsonObject itemLabels = labels[QStringLiteral("q%1").arg(item, 2, 10, QLatin1Char('0'))].toObject();
        ASSERT_EQ(itemLabels.size(), 5) << "item " << item;
        for (int value = 1; value <= 5; ++value) {
            // For a reversed item the value v names option 6 - v; value 1 of a reversed item names
            // the fifth caption.
            const int option = pentarix::ItemKey::isReversed(item) ? 6 - value : value;
            // The script keys labels by str(float(value)), so value 1 is looked up as "1.0".
            EXPECT_EQ(itemLabels[QStringLiteral("%1.0").arg(value)].toString(), options[option - 1])
                << "item " << item << " value " << value;
        }
    }

    // Every case as stored: texts whole, numbers as numbers, what is no
    // number (an unanswered item, an empty age) missing.
    const QJsonArray rows = read[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(c.examinees.size()));
    for (std::size_t r = 0; r < c.examinees.size(); ++r) {
        const Examinee& e = c.examinees[r];
        const QJsonArray row = rows[static_cast<qsizetype>(r)].toArray();
        ASSERT_EQ(row.size(), static_cast<qsizetype>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const QString got = row[static_cast<qsizetype>(i)].toString();
            QString want;
            // Scale and ordinal variables are numeric; only nominal ones are compared as text.
            bool number = expected[i].level != QLatin1String("Nominal");
            if (expected[i].field >= 0) {
                want = e.ide[expected[i].field];
            } else if (!e.answerCode.isEmpty()) {
                // The items are the last 50 variables. With names, 15 fields precede them and i =
                // 15 reads answers[0]; without names, 13 precede them and i = 13 reads answers[0].
                want = e.answers[static_cast<qsizetype>(i - (expected.size() - kItems))];
            }
            bool isNumber = false;
            const double n = want.toDouble(&isNumber);
            // What is no number in a numeric variable, such as the "x" score or an empty age, must
            // come back missing, which PSPP writes as an empty or blank cell.
            if (number && !isNumber) {
                EXPECT_TRUE(got.trimmed().isEmpty()) << "row " << r << " " << expected[i].name.toStdString()
                                                     << ": " << got.toStdString();
            } else if (number) {
                EXPECT_EQ(got.toDouble(), n) << "row " << r << " " << expected[i].name.toStdString();
            } else {
                EXPECT_EQ(got, want) << "row " << r << " " << expected[i].name.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, SpssExport, ::testing::ValuesIn(kSpssCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportFileName, IsTheClinicAndTheSolarHijriDay) {
    // 20 March 2024 is the first day of 1403 in the Solar Hijri calendar, so the day reads
    // 1403-01-01 after the clinic's name.
    EXPECT_EQ(list_export::proposedFileName(QStringLiteral("کلینیک آرامش"), QDate(2024, 3, 20),
                                            list_export::Format::Xlsx),
              QStringLiteral("کلینیک آرامش 1403-01-01.xlsx"));
    // A slash in the clinic's name comes out as a hyphen in the proposed file name.
    EXPECT_EQ(
        list_export::proposedFileName(QStringLiteral("a/b"), QDate(2024, 3, 20), list_export::Format::Csv),
        QStringLiteral("a-b 1403-01-01.csv"));
}

} // namespace
