#include "data/data_error.h"
#include "data/data_store.h"
#include "data/sqlite.h"
#include "platform/files.h"
#include "support/app_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using pentarix::DataError;
using pentarix::DataStore;
using pentarix::test::AppFolder;

namespace {

DataError::Kind verifyKind(const QString& path) {
    try {
        DataStore::verify(path);
    } catch (const DataError& e) {
        EXPECT_TRUE(e.description().contains(QFileInfo(path).fileName())) << e.description().toStdString();
        return e.kind();
    }
    ADD_FAILURE() << "accepted " << path.toStdString();
    return DataError::Kind::Storage;
}

TEST(DataStore, DeliveredFileIsAccepted) {
    AppFolder folder;
    EXPECT_NO_THROW(DataStore::verify(DataStore::defaultPath()));
    EXPECT_TRUE(DataStore::defaultPath().endsWith(QLatin1String("Pentarix/Pentarix.mdb")));
}

// An operator whose account or folder has a Persian name: the engine is
// handed the file's name whole (the ANSI code page of Windows has no Persian
// letters, and a file it names is another one or none).
TEST(DataStore, OpensAFileInAFolderWithAPersianName) {
    AppFolder folder;
    const QString persian = folder.filePath(QStringLiteral("پوشه\u200cی مراجعان"));
    ASSERT_TRUE(QDir().mkpath(persian));
    const QString path = QDir(persian).filePath(QStringLiteral("Pentarix.mdb"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), path));
    EXPECT_NO_THROW(DataStore::verify(path));
    EXPECT_EQ(DataStore::examineeCountOf(path), 0);
    const auto store = DataStore::of(path);
    EXPECT_EQ(store->head(store->table(QStringLiteral("QU")), store->version(store->table(QStringLiteral("QU")))).count,
              50);
}

TEST(DataStore, UnusableFilesAreRefusedWithoutCreatingAnything) {
    AppFolder folder;
    const QString missing = folder.filePath(QStringLiteral("Pentarix/none.mdb"));
    EXPECT_EQ(verifyKind(missing), DataError::Kind::Missing);
    EXPECT_FALSE(QFile::exists(missing));

    const QString empty = folder.filePath(QStringLiteral("empty.mdb"));
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(verifyKind(empty), DataError::Kind::Unusable);
    EXPECT_EQ(QFileInfo(empty).size(), 0);

    const QString text = folder.filePath(QStringLiteral("text.mdb"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("this is not a database at all, just some text\n").repeated(200));
    file.close();
    EXPECT_EQ(verifyKind(text), DataError::Kind::Unusable);

    folder.exec(QStringLiteral("DROP TABLE QU"));
    try {
        DataStore::verify(folder.databasePath());
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::Unusable);
        EXPECT_TRUE(e.description().contains(QLatin1String("QU")));
    }
}

TEST(DataStore, MissingFieldIsNamed) {
    AppFolder folder;
    folder.exec(QStringLiteral("ALTER TABLE Theme RENAME COLUMN Adress TO Address"));
    try {
        DataStore::verify(folder.databasePath());
        FAIL();
    } catch (const DataError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("Theme.Adress")));
    }
}

} // namespace

namespace {

// A file released while the process's own store holds it open: what becomes
// of the name meanwhile, and what the store must read afterwards.
struct ReleaseCase {
    const char* name;
    bool replaced; // a copy with one examinee more is put in the file's place
};

class Released : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(Released, TheFileCanBeReplacedAndTheStoreReadsWhatTheNameThenHolds) {
    AppFolder folder;
    folder.addExaminee(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("كريم"));
    const QString database = folder.databasePath();
    const auto store = DataStore::of(database);
    const auto& ide = store->table(QStringLiteral("IDE"));
    ASSERT_EQ(store->head(ide, store->version(ide)).count, 1);

    const QString copy = folder.filePath(QStringLiteral("copy.mdb"));
    ASSERT_TRUE(QFile::copy(database, copy));
    {
        const pentarix::sql::FileReleased released(database);
        if (GetParam().replaced) {
            folder.addExaminee(QStringLiteral("2")); // into the file still under the name
            ASSERT_TRUE(QFile::remove(copy));
            ASSERT_TRUE(QFile::copy(database, copy));
            folder.exec(QStringLiteral("DELETE FROM IDE WHERE Code = '2'"));
            // Windows refuses this while any connection holds the file open.
            EXPECT_EQ(pentarix::platform::renameOver(copy, database), 0);
        }
    }
    const int expected = GetParam().replaced ? 2 : 1;
    std::uint64_t version = store->version(ide);
    EXPECT_EQ(store->rows(ide, version)->size(), expected);
    // The store's own comparison of names works on the connection opened
    // again: Arabic kaf and yeh match the Persian letters.
    int first = -1;
    for (int c = 0; c < ide.width(); ++c) {
        const QString& column = ide.columns[static_cast<std::size_t>(c)].name;
        if (column.compare(QLatin1String("FName"), Qt::CaseInsensitive) == 0) first = c;
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ(store->matching(ide, first, QStringLiteral("کریم"))->size(), 1);
}

const ReleaseCase kReleaseCases[] = {
    {"replaced_meanwhile", true},
    {"left_as_it_was", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Released, ::testing::ValuesIn(kReleaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
