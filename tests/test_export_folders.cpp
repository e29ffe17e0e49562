// The list of examinees saved as CSV and as Excel into folders with Persian
// names and under paths longer than Windows' old limit of 260 characters:
// the whole file arrives under the name the operator chose, nothing beside it.
#include "data/record_view.h"
#include "scoring/list_export.h"
#include "support/app_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using pentarix::RecordView;
using pentarix::test::AppFolder;
namespace list_export = pentarix::list_export;

namespace {

// Reads the whole file, or returns an empty array when it cannot be opened, so a missing file
// fails the content checks below rather than the read.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a relative path of six nested folders with Persian names numbered 0 to 5, joined by '/'.
// These are the cases the suite names as longer than 260 characters.
QString longFolder() {
    QStringList parts;
    for (int i = 0; i < 6; ++i)
        parts << QStringLiteral(
                     "پوشه‌ای با نامی بلند برای فهرست مراجعان %1")
                     .arg(i);
    return parts.join(QLatin1Char('/'));
}

// One row of the suite: name becomes the instance's test name through the lambda given at
// instantiation, folder is taken relative to the temporary application folder, and format picks
// both the writer and the target's extension.
struct FolderCase {
    const char* name;
    QString folder;
    list_export::Format format;
};

class ExportInto : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ExportInto, TheFolderGetsTheWholeFileAndNothingElse) {
    const FolderCase& c = GetParam();
    AppFolder app;
    app.addExaminee(QStringLiteral("۱۲۳"), QStringLiteral("A"), QStringLiteral("مریم"),
                    QStringLiteral("کاظمی"));
    // mkpath creates every missing level, which the six-level long folder needs, and the folder
    // starts empty, so whatever is left in it afterwards came from the export.
    const QString folder = app.filePath(c.folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    const bool csv = c.format == list_export::Format::Csv;
    const QString target =
        QDir(folder).filePath(csv ? QStringLiteral("فهرست.csv") : QStringLiteral("فهرست.xlsx"));

    // The view reads the IDE table of the application's database, where the single examinee was
    // just added.
    RecordView view(app.databasePath(), QStringLiteral("IDE"));
    const list_export::Result result = list_export::write(view, {true, true}, c.format, target);
    // On failure the message the operator would see for this target is printed with the assertion.
    ASSERT_TRUE(result.ok()) << list_export::failureText(result, target).toStdString();

    const QByteArray bytes = bytesOf(target);
    if (csv) {
        // A CSV must open with the UTF-8 byte-order mark and carry the Persian surname encoded as
        // UTF-8.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.contains(QStringLiteral("کاظمی").toUtf8()));
    } else {
        // A zip whose entries are the workbook's parts.
        EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
        // A workbook with two worksheets is expected.
        EXPECT_TRUE(bytes.contains("xl/worksheets/sheet1.xml"));
        EXPECT_TRUE(bytes.contains("xl/worksheets/sheet2.xml"));
    }
    // Hidden and system entries are listed as well, so a temporary or half-written file left
    // beside the target makes the list longer than the single expected name.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(target).fileName()});
}

// Each of the two formats is crossed with a Latin folder name, a Persian one and the long nested
// path.
INSTANTIATE_TEST_SUITE_P(
    Folders, ExportInto,
    ::testing::Values(
        FolderCase{"csv_plain", QStringLiteral("lists"), list_export::Format::Csv},
        FolderCase{"xlsx_plain", QStringLiteral("lists"), list_export::Format::Xlsx},
        FolderCase{"csv_persian", QStringLiteral("فهرست‌ها"), list_export::Format::Csv},
        FolderCase{"xlsx_persian", QStringLiteral("فهرست‌ها"), list_export::Format::Xlsx},
        FolderCase{"csv_longer_than_260", longFolder(), list_export::Format::Csv},
        FolderCase{"xlsx_longer_than_260", longFolder(), list_export::Format::Xlsx}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
