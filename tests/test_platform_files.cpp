// The platform layer on real files, the same cases on every system: saves
// that replace a file, partial files of live and killed saves, the
// single-instance lock of a killed copy, in folders with Persian names and
// under paths longer than the 260 characters of Windows' old limit.
#include "maintenance/backup.h"
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/single_instance.h"

#include "support/system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform = pentarix::platform;
using platform::PartialFile;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Bytes that are not all alike, so that a copy cut short or shifted shows.
QByteArray contentOf(int size, char seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
}

// Folders in Persian, six deep, so that the whole path passes 260 characters
// wherever the temporary folder is.
QString longFolder() {
    QStringList parts;
    for (int i = 0; i < 6; ++i)
        parts
            << QStringLiteral(
                   "پوشه‌ای با نامی بلند برای پرونده‌های مراجعان %1")
                   .arg(i);
    return parts.join(QLatin1Char('/'));
}

// A helper process holding what a running copy of the program holds.
class Holder {
public:
    explicit Holder(const QStringList& arguments) {
        process_.start(QStringLiteral(PENTARIX_PLATFORM_HELPER), arguments);
    }
    ~Holder() { kill(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // The line it said, empty when it ended without one.
    QByteArray said() {
        while (!process_.canReadLine() && process_.waitForReadyRead(60000)) {
        }
        return process_.readLine().trimmed();
    }
    // Killed as the system kills: no code of its own runs.
    void kill() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(60000);
    }

private:
    QProcess process_;
};

struct Place {
    const char* name;
    QString folder; // under a fresh temporary folder
};

class InAPlace : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.isValid());
        folder = QDir(temporary.path()).filePath(GetParam().folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        target = QDir(folder).filePath(QStringLiteral("فهرست مراجعان.csv"));
    }

    QTemporaryDir temporary;
    QString folder;
    QString target;
};

TEST_P(InAPlace, ASaveReplacesAnExistingFileWholeAndLeavesNoPartial) {
    ASSERT_TRUE(writeFile(target, QByteArray("the older list, longer than the new one")));
    const QByteArray content = contentOf(100000, 'a');
    {
        PartialFile partial(target);
        ASSERT_TRUE(partial.prepare()) << partial.error();
        ASSERT_EQ(platform::writeAll(partial.descriptor(), content.constData(), content.size()), 0);
        ASSERT_TRUE(partial.commit()) << partial.error();
    }
    EXPECT_EQ(bytesOf(target), content);
    EXPECT_EQ(namesIn(folder), QStringList{QFileInfo(target).fileName()});
}

// The printer and the spreadsheet library open their output by name: the
// name they get reaches the partial file, which they can write while the
// save holds it.
TEST_P(InAPlace, ALibraryWritesThePartialFileThroughItsPrivateName) {
    const QByteArray content = contentOf(70000, 'p');
    {
        PartialFile partial(target);
        ASSERT_TRUE(partial.prepare()) << partial.error();
        const QString name = platform::privateNameOf(partial.descriptor());
        ASSERT_FALSE(name.isEmpty());
        QFile library(name);
        ASSERT_TRUE(library.open(QIODevice::WriteOnly | QIODevice::Truncate))
            << library.errorString().toStdString();
        ASSERT_EQ(library.write(content), content.size()) << library.errorString().toStdString();
        ASSERT_TRUE(library.flush()) << library.errorString().toStdString();
        library.close();
        ASSERT_TRUE(partial.commit()) << partial.error();
    }
    EXPECT_EQ(bytesOf(target), content);
    EXPECT_EQ(namesIn(folder), QStringList{QFileInfo(target).fileName()});
}

// The spreadsheet library is a C library: it opens its output with the C
// library's fopen(), which on Windows reads the name in the ANSI code page.
TEST_P(InAPlace, ACLibraryOpensThePartialFileByItsPrivateName) {
    const QByteArray content = contentOf(70000, 'c');
    {
        PartialFile partial(target);
        ASSERT_TRUE(partial.prepare()) << partial.error();
        const QByteArray name = QFile::encodeName(platform::privateNameOf(partial.descriptor()));
        ASSERT_FALSE(name.isEmpty());
        std::FILE* library = std::fopen(name.constData(), "wb");
        ASSERT_NE(library, nullptr) << name.toStdString() << ": " << std::strerror(errno);
        EXPECT_EQ(std::fwrite(content.constData(), 1, static_cast<std::size_t>(content.size()), library),
                  static_cast<std::size_t>(content.size()));
        ASSERT_EQ(std::fclose(library), 0);
        ASSERT_TRUE(partial.commit()) << partial.error();
    }
    EXPECT_EQ(bytesOf(target), content);
    EXPECT_EQ(namesIn(folder), QStringList{QFileInfo(target).fileName()});
}

TEST_P(InAPlace, AReplaceThatMustNotReplaceLeavesTheExistingFile) {
    const QByteArray older("the older list");
    ASSERT_TRUE(writeFile(target, older));
    {
        PartialFile partial(target);
        ASSERT_TRUE(partial.prepare()) << partial.error();
        ASSERT_EQ(platform::writeAll(partial.descriptor(), "new", 3), 0);
        EXPECT_EQ(platform::replaceDurably(partial.descriptor(), partial.path(), target, {}, true), EEXIST);
        EXPECT_EQ(bytesOf(target), older);
    }
    // Into a free name it goes.
    const QString fresh = QDir(folder).filePath(QStringLiteral("تازه.csv"));
    {
        PartialFile partial(fresh);
        ASSERT_TRUE(partial.prepare()) << partial.error();
        ASSERT_EQ(platform::writeAll(partial.descriptor(), "new", 3), 0);
        EXPECT_EQ(platform::replaceDurably(partial.descriptor(), partial.path(), fresh, {}, true), 0);
    }
    EXPECT_EQ(bytesOf(fresh), QByteArray("new"));
    EXPECT_EQ(bytesOf(target), older);
    EXPECT_EQ(namesIn(folder).size(), 2);
}

TEST_P(InAPlace, ABackupAndItsRestoreCopyEveryByte) {
    const QString database = QDir(folder).filePath(QStringLiteral("Pentarix.mdb"));
    const QString backup = QDir(folder).filePath(QStringLiteral("پشتیبان ۱۴۰۳.mdbB"));
    const QByteArray recorded = contentOf(3 * pentarix::kCopyChunkSize + 17, 'r');
    ASSERT_TRUE(writeFile(database, recorded));
    ASSERT_TRUE(writeFile(backup, QByteArray("an older backup")));
    const pentarix::CopyOutcome made = pentarix::copyInChunks(database, backup, [] {});
    ASSERT_TRUE(made.ok) << made.description.toStdString();
    EXPECT_EQ(bytesOf(backup), recorded);

    ASSERT_TRUE(writeFile(database, QByteArray("records written since")));
    const pentarix::CopyOutcome restored = pentarix::copyInChunks(backup, database, [] {});
    ASSERT_TRUE(restored.ok) << restored.description.toStdString();
    EXPECT_EQ(bytesOf(database), recorded);
    QStringList names = namesIn(folder);
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("Pentarix.mdb"), QFileInfo(backup).fileName()}));
}

TEST_P(InAPlace, APartialFileOfALiveSaveStaysAndOneOfAKilledSaveGoes) {
    const QString partialName = PartialFile::partialPathOf(target);
    Holder save({QStringLiteral("partial"), target});
    ASSERT_EQ(save.said(), QByteArray("holding"));
    ASSERT_TRUE(QFile::exists(partialName));

    EXPECT_EQ(platform::removeLeftoverPartial(partialName), EBUSY);
    EXPECT_TRUE(QFile::exists(partialName));
    {
        PartialFile second(target);
        EXPECT_FALSE(second.prepare());
        EXPECT_EQ(second.error(), EBUSY);
    }

    save.kill();
    EXPECT_EQ(platform::removeLeftoverPartial(partialName), 0);
    EXPECT_FALSE(QFile::exists(partialName));
    EXPECT_TRUE(namesIn(folder).isEmpty());
}

// A library that writes the partial file opens it by its name: its own
// opening must be free to write every byte while the save holds the file,
// and the file must still count as held.
TEST_P(InAPlace, ASecondOpeningWritesThePartialFileOfALiveSaveWhichStaysHeld) {
    const QString partialName = PartialFile::partialPathOf(target);
    Holder save({QStringLiteral("partial"), target});
    ASSERT_EQ(save.said(), QByteArray("holding"));

    const QByteArray content = contentOf(70000, 'l');
    EXPECT_EQ(pentarix::test::writeThroughASecondOpening(partialName, content), QString());
    EXPECT_EQ(bytesOf(partialName), content);
    EXPECT_EQ(platform::removeLeftoverPartial(partialName), EBUSY);
    EXPECT_TRUE(QFile::exists(partialName));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InAPlace,
    ::testing::Values(Place{"plain", QStringLiteral("records")},
                      Place{"persian", QStringLiteral("پرونده‌ها و پشتیبان‌ها")},
                      Place{"longer_than_260", longFolder()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleInstance, ASecondCopySeesTheFirstAndAKilledFirstLeavesTheLockFree) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString folder = QDir(temporary.path()).filePath(QStringLiteral("پوشهٔ برنامه"));
    ASSERT_TRUE(QDir().mkpath(folder));

    Holder first({QStringLiteral("instance"), folder});
    ASSERT_EQ(first.said(), QByteArray("held"));
    {
        Holder second({QStringLiteral("instance"), folder});
        EXPECT_EQ(second.said(), QByteArray("running"));
    }
    first.kill();
    Holder next({QStringLiteral("instance"), folder});
    EXPECT_EQ(next.said(), QByteArray("held"));
    EXPECT_TRUE(QFile::exists(platform::instanceLockPath(folder)));
}

} // namespace
