// A database file with a damaged page: found beside the windows at start and
// from every failure in which the engine reports damage; from then on nothing
// is written into it and no copy of it is called a backup.
#include "data/data_error.h"
#include "data/data_store.h"
#include "data/file_health.h"
#include "data/record_view.h"
#include "maintenance/frmbackup.h"
#include "maintenance/frmbackup_texts.h"
#include "platform/form.h"
#include "shell/application.h"
#include "shell/application_texts.h"
#include "shell/frm1.h"
#include "support/app_folder.h"
#include "support/scripted_modal.h"
#include "support/typing.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using pentarix::DataError;
using pentarix::DataStore;
using pentarix::RecordView;
using pentarix::test::AppFolder;
using pentarix::test::ScriptedModal;
namespace health = pentarix::file_health;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A clinic's file of a few thousand examinees with complete answer sheets,
// so that each table and its index of codes span many pages.
void fillClinic(const AppFolder& folder, int examinees) {
    QString answers;
    for (int i = 1; i <= 50; ++i)
        answers += QStringLiteral(",'3'");
    QString fields;
    for (int i = 1; i <= 50; ++i)
        fields += QStringLiteral(",\"%1\"").arg(i);
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 0; i < examinees; ++i) {
        const QString code = QStringLiteral("c%1").arg(i, 5, 10, QLatin1Char('0'));
        sql += QStringLiteral(
                   "INSERT INTO IDE (Code, FName, LName, \"Group\") VALUES ('%1', 'مریم', 'کریمی', 'A');")
                   .arg(code);
        sql += QStringLiteral("INSERT INTO Answer (Code%1) VALUES ('%2'%3);").arg(fields, code, answers);
    }
    sql += QStringLiteral("COMMIT;");
    folder.exec(sql);
}

// Overwrites one page from the given offset within it to its end.
void damagePage(const AppFolder& folder, int page, int from) {
    const int pageSize = folder.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64{page - 1} * pageSize + from));
    ASSERT_EQ(file.write(QByteArray(pageSize - from, '\xA5')), pageSize - from);
}

int firstLeafOf(const AppFolder& folder, const char* btree) {
    const int page =
        folder
            .scalar(QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name = '%1' AND pagetype = 'leaf'")
                        .arg(QLatin1String(btree)))
            .toInt();
    EXPECT_GT(page, 1) << btree;
    return page;
}

// Damage that nothing at start reads: a page of the index of examinee codes.
// Every table still opens, counts and reads, and the engine would take new
// rows; only a full check of the file finds it.
void damageCodeIndex(const AppFolder& folder) {
    fillClinic(folder, 2000);
    damagePage(folder, firstLeafOf(folder, "sqlite_autoindex_IDE_1"), 100);
}

class Damage : public ::testing::Test {
protected:
    ~Damage() override {
        pentarix::FormSlotBase::discardAll();
        health::forget(folder.databasePath());
    }
    AppFolder folder;
    ScriptedModal modal;
};

TEST_F(Damage, ACheckFindsWhatNoReadAtStartDoes) {
    fillClinic(folder, 2000);
    EXPECT_EQ(health::checkNow(folder.databasePath()), health::Verdict::Sound);
    health::forget(folder.databasePath());

    damagePage(folder, firstLeafOf(folder, "sqlite_autoindex_IDE_1"), 100);
    EXPECT_NO_THROW(DataStore::verify(folder.databasePath()));
    EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM IDE")), QStringLiteral("2000"));
    EXPECT_EQ(health::checkNow(folder.databasePath()), health::Verdict::Damaged);
}

// The check runs beside the window; its verdict reaches the main window as a
// Persian box that says what is wrong and what to do, and the file takes no
// new registration.
TEST_F(Damage, FoundAtStartToldOverTheMainWindowAndNoRegistrationIsWritten) {
    damageCodeIndex(folder);
    const QByteArray before = bytesOf(folder.databasePath());
    ASSERT_TRUE(pentarix::startApplication());
    auto& main = pentarix::form<pentarix::Frm1>();
    EXPECT_TRUE(main.isVisible());
    // The check's verdict arrives as a window event.
    QDeadlineTimer deadline(20000);
    while (modal.messages().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(modal.messages().size(), 1);
    const auto& box = modal.calls[0];
    EXPECT_EQ(box.owner, &main);
    EXPECT_TRUE(
        box.text.startsWith(pentarix::application_texts::kDamagedAtStart.section(QLatin1Char('\n'), 0, 0)))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("بازیابی"))) << box.text.toStdString();

    // A registration through the window: refused in Persian, nothing written.
    modal.clear();
    main.Command1->click();
    pentarix::test::typeText(main.Text11, QStringLiteral("zz1"));
    pentarix::test::typeText(main.Text6, QStringLiteral("مریم"));
    pentarix::test::typeText(main.Text4, QStringLiteral("کریمی"));
    for (QComboBox* list : {main.Combo2, main.Combo1, main.Combo3}) {
        list->setCurrentIndex(1);
        Q_EMIT list->activated(1);
    }
    pentarix::test::typeText(main.Text5, QStringLiteral("27"));
    pentarix::test::typeText(main.Text7, QStringLiteral("کارشناسی"));
    main.Command8->click();
    ASSERT_FALSE(modal.messages().isEmpty());
    EXPECT_TRUE(modal.messages().join(QLatin1Char('\n')).contains(health::damagedText()))
        << modal.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(bytesOf(folder.databasePath()), before) << "a damaged file was written";
}

TEST_F(Damage, ASoundFileStartsWithoutAWordAndTakesWrites) {
    ASSERT_TRUE(pentarix::startApplication());
    EXPECT_EQ(health::awaitVerdict(folder.databasePath()), health::Verdict::Sound);
    QTest::qWait(50);
    EXPECT_TRUE(modal.messages().isEmpty()) << modal.messages().join(QLatin1Char('|')).toStdString();
    RecordView answers(DataStore::defaultPath(), QStringLiteral("Answer"));
    answers.AddNew();
    answers.setField(QStringLiteral("Code"), QStringLiteral("77"));
    EXPECT_NO_THROW(answers.Save());
}

// A read that meets a damaged page marks the file: a later write elsewhere in
// the file, which the engine itself would take, is refused.
TEST_F(Damage, TheEnginesReportOfDamageStopsEveryLaterWrite) {
    fillClinic(folder, 2000);
    damagePage(folder, firstLeafOf(folder, "IDE"), 100);
    const QByteArray before = bytesOf(folder.databasePath());

    try {
        RecordView examinees(DataStore::defaultPath(), QStringLiteral("IDE"));
        examinees.readRows();
        FAIL() << "the damaged page was read without a word";
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::Damaged);
        EXPECT_EQ(e.description(), health::damagedText());
    }
    EXPECT_EQ(health::verdict(folder.databasePath()), health::Verdict::Damaged);

    RecordView answers(DataStore::defaultPath(), QStringLiteral("Answer"));
    answers.AddNew();
    answers.setField(QStringLiteral("Code"), QStringLiteral("zz1"));
    try {
        answers.Save();
        FAIL() << "a damaged file took a write";
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::Damaged);
    }
    EXPECT_EQ(bytesOf(folder.databasePath()), before);
}

TEST_F(Damage, NoBackupOfADamagedFileIsCalledABackup) {
    damageCodeIndex(folder);
    auto& backup = pentarix::form<pentarix::Frmbackup>();
    backup.show();
    const QString target = folder.filePath(QStringLiteral("b.mdbB"));
    backup.Text1->setText(target);
    backup.VisualButtonEx2->click();
    EXPECT_EQ(modal.messages(), QStringList{pentarix::frmbackup_texts::kBackupOfDamagedRefused});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(modal.ended());
}

} // namespace
