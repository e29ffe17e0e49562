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

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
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

constexpr int kItems = 50;

QStringList texts(std::initializer_list<const char*> utf8) {
    QStringList out;
    for (const char* t : utf8)
        out << QString::fromUtf8(t);
    return out;
}

const QStringList kFields = texts({"Code", "FName", "LName", "Jens", "Sen", "Taahol", "Tahsil", "Group",
                                   "Date", "Time", "E", "A", "C", "ES", "O"});
const QStringList kNumberFields = texts({"Sen", "E", "A", "C", "ES", "O"});

// An examinee as stored; an empty text is stored as NULL.
struct Examinee {
    QStringList ide;     // the fields of kFields, in order
    QString answerCode;  // the answer sheet's code; empty: no sheet
    QStringList answers; // 50 stored values
};

QStringList answersFrom(int seed, bool complete) {
    QStringList out;
    for (int item = 1; item <= kItems; ++item) {
        out << ((complete || item % 3) ? QString::number((item * seed) % 5 + 1) : QString());
    }
    return out;
}

// Values a spreadsheet or a CSV reader is most likely to get wrong.
std::vector<Examinee> awkwardExaminees() {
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

void insert(const QString& database, const std::vector<Examinee>& examinees) {
    auto connection = sql::Connection::open(database.toStdString());
    connection.exec("DELETE FROM IDE; DELETE FROM Answer;");
    std::string ideSql = "INSERT INTO IDE (";
    std::string answerSql = "INSERT INTO Answer (Code";
    for (int i = 0; i < kFields.size(); ++i)
        ideSql += (i ? ", " : "") + sql::quoteIdentifier(kFields[i].toStdString());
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
    const auto bind = [](sql::Statement& s, int index, const QString& value) {
        if (value.isEmpty())
            s.bindNull(index);
        else
            s.bindText(index, value.toStdString());
    };
    for (const Examinee& e : examinees) {
        for (int i = 0; i < e.ide.size(); ++i)
            bind(ide, i + 1, e.ide[i]);
        ide.step();
        ide.reset();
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
    static const QRegularExpression plainNumber(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (number && plainNumber.match(text).hasMatch()) return text;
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
    const char* name;
    list_export::Format format;
    bool answers;
    bool names;
};

class Export : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        insert(folder.databasePath(), examinees);
        view = std::make_unique<RecordView>(folder.databasePath(), QStringLiteral("IDE"));
        pentarix::DataRPrint& list = pentarix::dataRPrint();
        list.setRowSource(*view);
        list.setLabelText(QStringLiteral("Section4"), QStringLiteral("Label9"),
                          QStringLiteral("کلینیک آرامش"));
        list.Show();
        preview = list.report().preview();
        ASSERT_NE(preview, nullptr);
    }
    void TearDown() override {
        if (preview) preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Presses the preview's button, makes the choices and names the file.
    void exportThroughPreview(const Case& c, const QString& target) {
        const char* button = c.format == list_export::Format::Csv ? "csvButton" : "excelButton";
        auto* action = preview->findChild<QToolButton*>(QLatin1String(button));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->click();
        auto* dialog = preview->findChild<pentarix::ExportDialog*>(QStringLiteral("ExportDialog"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        dialog->withAnswers->setChecked(c.answers);
        dialog->withoutNames->setChecked(!c.names);
        pentarix::test::saveShot(preview, QStringLiteral("export_preview"));
        pentarix::test::saveShot(dialog, QStringLiteral("export_dialog"));
        modal.fileAnswers.push_back(target);
        dialog->continueButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The cells expected for an examinee: text as stored, numbers as numbers.
    static QJsonArray expectedRow(const Examinee& e, const Case& c, bool typed) {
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
            if (!c.names && (kFields[i] == QLatin1String("FName") || kFields[i] == QLatin1String("LName")))
                continue;
            cell(e.ide[i], kNumberFields.contains(kFields[i]));
        }
        if (!c.answers) return row;
        for (int i = 0; i < kItems; ++i)
            cell(e.answerCode.isEmpty() ? QString() : e.answers[i], true);
        return row;
    }

    void expectRows(const QJsonArray& rows, const Case& c, bool typed) {
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(examinees.size()) + 1);
        const QStringList headers = list_export::headers({c.answers, c.names});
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
    EXPECT_TRUE(modal.messages().front().contains(
        QStringLiteral("\u2066") + QDir::toNativeSeparators(target) + QStringLiteral("\u2069")))
        << modal.messages().front().toStdString();
    EXPECT_EQ(modal.calls.back().style & 0xF0, pentarix::platform::style::kIconInformation);
    ASSERT_TRUE(QFile::exists(target));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFile::exists(list_export::partialPath(target)));
    EXPECT_TRUE(preview->isVisible());
    const QJsonObject read = readBack(csv ? QStringLiteral("csv") : QStringLiteral("xlsx"), target);
    if (csv) {
        EXPECT_TRUE(read[QStringLiteral("bom")].toBool());
        EXPECT_TRUE(read[QStringLiteral("crlf")].toBool());
        expectRows(read[QStringLiteral("rows")].toArray(), c, false);
        return;
    }
    const QJsonObject sheet = read[QStringLiteral("examinees")].toObject();
    EXPECT_TRUE(sheet[QStringLiteral("rtl")].toBool());
    EXPECT_EQ(sheet[QStringLiteral("frozen")].toString(), QStringLiteral("A2"));
    EXPECT_TRUE(sheet[QStringLiteral("bold")].toBool());
    expectRows(sheet[QStringLiteral("rows")].toArray(), c, true);
    expectItemsSheet(read[QStringLiteral("items")].toObject());
}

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
    exportThroughPreview(GetParam(), QString()); // cancelled
    ASSERT_EQ(modal.fileRequests.size(), 1u);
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
    NotRoot() : root_(::geteuid() == 0) {
        if (root_) ::setfsuid(65534);
    }
    ~NotRoot() {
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
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QString target = QDir(locked).filePath(QStringLiteral("list.out"));
    {
        NotRoot notRoot;
        exportThroughPreview(c, target);
    }
    ASSERT_EQ(modal.messages().size(), 1);
    EXPECT_TRUE(modal.messages().front().startsWith(pentarix::export_texts::kFailed));
    EXPECT_TRUE(modal.messages().front().contains(pentarix::export_texts::kFolderNotWritable));
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(preview->isVisible());
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Lists, ExportFailure,
                         ::testing::Values(Case{"csv", list_export::Format::Csv, true, true},
                                           Case{"xlsx", list_export::Format::Xlsx, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A name the system takes for the file but not for the partial file beside
// it: the operator is told that the name is too long.
TEST_P(ExportFailure, ForANameNearTheLimitSaysTheNameIsTooLong) {
    const Case& c = GetParam();
    const QString ending =
        c.format == list_export::Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    const QString name = QStringLiteral("ف").repeated(120) + ending; // 240 bytes and the ending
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
    const char* field;
    QString stored;
    QString read; // as a spreadsheet's CSV reader gets it
};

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
        e.ide[0] = QStringLiteral("c%1").arg(rows.size());
        e.ide[kFields.indexOf(QLatin1String(c.field))] = c.stored;
        e.answerCode = e.ide[0];
        e.answers = answersFrom(static_cast<int>(rows.size()) + 2, true);
        rows.push_back(e);
    }
    insert(folder.databasePath(), rows);
    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    const QString target = folder.filePath(QStringLiteral("cells.csv"));
    ASSERT_TRUE(list_export::write(view, {false, true}, list_export::Format::Csv, target).ok());
    const QJsonArray read = readBack(QStringLiteral("csv"), target)[QStringLiteral("rows")].toArray();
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

class LongExport : public ::testing::TestWithParam<LongCase> {
protected:
    static constexpr int kRows = 20000;
    // Examinees L00001 .. with complete answer sheets, made by the database.
    void registerLongList() {
        QString answers;
        QString values;
        for (int item = 1; item <= kItems; ++item) {
            answers += QStringLiteral(", \"%1\"").arg(item);
            values += QStringLiteral(", '%1'").arg(item % 5 + 1);
        }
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
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    const QString target = folder.filePath(QStringLiteral("long.out"));
    if (c.earlierFile) {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    bool partialWhileWriting = false;
    pentarix::test::ProgressWatcher watcher([&](QWidget& window) {
        partialWhileWriting = QFile::exists(list_export::partialPath(target));
        if (c.cancel) window.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    watcher.start();
    const list_export::Result result = list_export::write(view, {true, true}, c.format, target, &owner);

    EXPECT_TRUE(watcher.seenMidway) << "no window events ran while the file was written";
    EXPECT_TRUE(partialWhileWriting) << "the rows go into the partial file";
    EXPECT_EQ(pentarix::test::progressWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(list_export::partialPath(target)));
    EXPECT_TRUE(modal.messages().isEmpty());
    if (c.cancel) {
        EXPECT_EQ(result.failure, list_export::Failure::Cancelled);
        EXPECT_EQ(QFile::exists(target), c.earlierFile);
        if (c.earlierFile) {
            EXPECT_EQ(QFile(target).size(), 7);
        }
        return;
    }
    ASSERT_TRUE(result.ok());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), kRows + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LongExport,
    ::testing::Values(LongCase{"csv_written_whole", list_export::Format::Csv, false, true},
                      LongCase{"csv_cancelled_leaves_no_file", list_export::Format::Csv, true, false},
                      LongCase{"xlsx_cancelled_keeps_the_earlier_file", list_export::Format::Xlsx, true,
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportFileName, IsTheClinicAndTheSolarHijriDay) {
    EXPECT_EQ(list_export::proposedFileName(QStringLiteral("کلینیک آرامش"), QDate(2024, 3, 20),
                                            list_export::Format::Xlsx),
              QStringLiteral("کلینیک آرامش 1403-01-01.xlsx"));
    EXPECT_EQ(
        list_export::proposedFileName(QStringLiteral("a/b"), QDate(2024, 3, 20), list_export::Format::Csv),
        QStringLiteral("a-b 1403-01-01.csv"));
}

} // namespace
