// A save the operator is told is done survives a power cut. A power cut keeps
// only what was forced to disk: the file-system calls of each save are
// recorded and replayed with everything not yet forced dropped, and what the
// disk would then hold is checked against what the operator was told.
#include "data/data_store.h"
#include "data/record_view.h"
#include "data/sqlite.h"
#include "launcher/application_folder.h"
#include "maintenance/frmbackup.h"
#include "maintenance/frmbackup_texts.h"
#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/report/report.h"
#include "scoring/list_export.h"
#include "support/app_folder.h"
#include "support/power_cut.h"
#include "support/scripted_modal.h"
#include "support/small_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using pentarix::DataStore;
using pentarix::RecordView;
using pentarix::Transaction;
using pentarix::test::AppFolder;
using pentarix::test::PowerCut;
using pentarix::test::ScriptedModal;
namespace answer = pentarix::platform::answer;
namespace list_export = pentarix::list_export;
namespace report = pentarix::report;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// --- The database: the engine's own reads and writes, seen through a file
// layer of the engine that lies between it and the system's.

// What the disk holds of each file the engine names after a power cut: the
// bytes as of the file's last forcing, and no file once its removal was
// forced. The engine forces the folder of a journal it has just made on the
// journal's first forcing, so that the journal's name is on disk with its
// first forced bytes; whether it forces the folder after removing a journal
// is the flag it passes to the removal.
class EngineOnDisk {
public:
    explicit EngineOnDisk(const QString& database) {
        durable_[QFile::encodeName(database).toStdString()] = bytesOf(database).toStdString();
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.zName = "power_cut";
        vfs_.pAppData = this;
        vfs_.xOpen = &EngineOnDisk::open;
        vfs_.xDelete = &EngineOnDisk::remove;
        methods_.iVersion = 1;
        methods_.xClose = [](sqlite3_file* f) {
            const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), b, n, o);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return real(f)->pMethods->xTruncate(real(f), n);
        };
        methods_.xSync = &EngineOnDisk::sync;
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return real(f)->pMethods->xFileSize(real(f), n);
        };
        methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return real(f)->pMethods->xCheckReservedLock(real(f), r);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return real(f)->pMethods->xFileControl(real(f), op, a);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        // The default from now on, so that the program's own connections
        // use it as they open.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~EngineOnDisk() { sqlite3_vfs_unregister(&vfs_); }
    EngineOnDisk(const EngineOnDisk&) = delete;
    EngineOnDisk& operator=(const EngineOnDisk&) = delete;

    // Writes the files as the disk would hold them after a cut into folder,
    // under the names they had beside the database.
    void writeAfterACut(const QString& database, const QString& folder) const {
        const std::string name = QFile::encodeName(database).toStdString();
        for (const std::string& ending : {std::string(), std::string("-journal")}) {
            const auto it = durable_.find(name + ending);
            if (it == durable_.end() || !it->second) continue;
            QFile out(QDir(folder).filePath(QFileInfo(database).fileName() + QString::fromStdString(ending)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(it->second->data(), static_cast<qint64>(it->second->size()));
        }
    }

    // The removals of a journal that were not forced.
    int unforcedRemovals = 0;

private:
    struct File {
        sqlite3_file base;
        EngineOnDisk* disk;
        std::string name;
    };
    static sqlite3_file* real(sqlite3_file* f) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<EngineOnDisk*>(vfs->pAppData);
        auto* file = new (f) File{};
        file->disk = self;
        file->name = name ? name : "";
        const int rc = self->base_->xOpen(self->base_, name, real(f), flags, outFlags);
        file->base.pMethods = rc == SQLITE_OK ? &self->methods_ : nullptr;
        return rc;
    }

    static int sync(sqlite3_file* f, int flags) {
        const int rc = real(f)->pMethods->xSync(real(f), flags);
        if (rc != SQLITE_OK) return rc;
        auto* file = reinterpret_cast<File*>(f);
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (size > 0) real(f)->pMethods->xRead(real(f), bytes.data(), static_cast<int>(size), 0);
        file->disk->durable_[file->name] = std::move(bytes);
        return rc;
    }

    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* self = static_cast<EngineOnDisk*>(vfs->pAppData);
        const int rc = self->base_->xDelete(self->base_, name, syncDir);
        if (rc == SQLITE_OK && syncDir) self->durable_[name] = std::nullopt;
        if (rc == SQLITE_OK && !syncDir) ++self->unforcedRemovals;
        return rc;
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::map<std::string, std::optional<std::string>> durable_;
};

struct CommitCase {
    const char* name;
    // Changes the file through the program's views; the code it concerns.
    std::function<void(AppFolder&)> change;
    // The count of the examinee's rows in both tables that the change left.
    int rowsAfter;
};

void registerInOneTransaction(AppFolder&) {
    RecordView ide(DataStore::defaultPath(), QStringLiteral("IDE"));
    RecordView sheet(DataStore::defaultPath(), QStringLiteral("Answer"));
    Transaction both(ide.store());
    ide.AddNew();
    ide.setField(QStringLiteral("Code"), QStringLiteral("p1"));
    ide.setField(QStringLiteral("FName"), QStringLiteral("مریم"));
    ide.Save();
    sheet.AddNew();
    sheet.setField(QStringLiteral("Code"), QStringLiteral("p1"));
    sheet.Save();
    both.commit();
}

void deleteInOneTransaction(AppFolder&) {
    RecordView ide(DataStore::defaultPath(), QStringLiteral("IDE"));
    RecordView sheet(DataStore::defaultPath(), QStringLiteral("Answer"));
    ide.Filter(QStringLiteral("Code='p1'"));
    sheet.Filter(QStringLiteral("Code='p1'"));
    Transaction both(ide.store());
    ide.Delete();
    sheet.Delete();
    both.commit();
}

class Commit : public ::testing::TestWithParam<CommitCase> {
protected:
    AppFolder folder;
};

TEST_P(Commit, IsOnDiskOnceItReturns) {
    if (GetParam().rowsAfter == 0) folder.addExaminee(QStringLiteral("p1"));
    int unforced = 0;
    QTemporaryDir afterACut;
    ASSERT_TRUE(afterACut.isValid());
    {
        EngineOnDisk disk(folder.databasePath());
        GetParam().change(folder);
        // Every view is gone: the store, and its connection, closed.
        disk.writeAfterACut(folder.databasePath(), afterACut.path());
        unforced = disk.unforcedRemovals;
    }
    EXPECT_EQ(unforced, 0) << "a journal was removed without forcing its folder";
    // The next start: the engine finds whatever journal the disk kept and
    // rolls it back.
    const QString database = QDir(afterACut.path()).filePath(QStringLiteral("Pentarix.mdb"));
    auto connection = pentarix::sql::Connection::open(QFile::encodeName(database).toStdString());
    pentarix::sql::Statement count(connection, "SELECT (SELECT count(*) FROM IDE WHERE Code = 'p1') + "
                                               "(SELECT count(*) FROM Answer WHERE Code = 'p1')");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt64(0), GetParam().rowsAfter) << "the change was rolled back after the cut";
}

INSTANTIATE_TEST_SUITE_P(Records, Commit,
                         ::testing::Values(CommitCase{"registration", registerInOneTransaction, 2},
                                           CommitCase{"deletion", deleteInOneTransaction, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The files the operator saves.

struct SaveCase {
    const char* name;
    // Saves as the operator does; returns the file the operator was told is
    // saved, or an empty text when the save did not say so.
    std::function<QString(AppFolder&, ScriptedModal&)> save;
};

QString backupIntoANewBackFolder(AppFolder& folder, ScriptedModal& modal) {
    const QString target =
        folder.filePath(pentarix::frmbackup_texts::kBackFolder + QStringLiteral("/b.mdbB"));
    pentarix::Frmbackup& window = pentarix::form<pentarix::Frmbackup>();
    window.show();
    modal.fileAnswers = {target};
    window.b1->click();
    window.VisualButtonEx2->click();
    return modal.messages().contains(pentarix::frmbackup_texts::kBackupDone) ? target : QString();
}

QString backupOverAnEarlierOne(AppFolder& folder, ScriptedModal& modal) {
    const QString target = folder.filePath(QStringLiteral("earlier.mdbB"));
    QFile earlier(target);
    if (!earlier.open(QIODevice::WriteOnly) || earlier.write("earlier") != 7) return QString();
    earlier.close();
    pentarix::Frmbackup& window = pentarix::form<pentarix::Frmbackup>();
    window.show();
    window.Text1->setText(target);
    modal.messageAnswers = {answer::kYes};
    window.VisualButtonEx2->click();
    return modal.messages().contains(pentarix::frmbackup_texts::kBackupDone) ? target : QString();
}

QString restore(AppFolder& folder, ScriptedModal& modal) {
    const QString backup = folder.filePath(QStringLiteral("before.mdbB"));
    if (!QFile::copy(folder.databasePath(), backup)) return QString();
    pentarix::Frmbackup& window = pentarix::form<pentarix::Frmbackup>();
    window.show();
    window.Text2->setText(backup);
    modal.messageAnswers = {answer::kYes};
    window.VisualButtonEx3->click();
    return modal.messages().contains(pentarix::frmbackup_texts::kRestoreDone) ? folder.databasePath()
                                                                              : QString();
}

QString exportList(list_export::Format format, AppFolder& folder) {
    RecordView ide(folder.databasePath(), QStringLiteral("IDE"));
    const QString target = folder.filePath(QStringLiteral("list") + list_export::ending(format));
    return list_export::write(ide, {true, true}, format, target).ok() ? target : QString();
}

QString csvExport(AppFolder& folder, ScriptedModal&) {
    return exportList(list_export::Format::Csv, folder);
}

QString excelExport(AppFolder& folder, ScriptedModal&) {
    return exportList(list_export::Format::Xlsx, folder);
}

QString spssExport(AppFolder& folder, ScriptedModal&) {
    return exportList(list_export::Format::Sav, folder);
}

QString savedPdf(AppFolder& folder, ScriptedModal&) {
    RecordView ide(folder.databasePath(), QStringLiteral("IDE"));
    report::Report rep(pentarix::test::smallList());
    rep.setRowSource(ide);
    const QString target = folder.filePath(QStringLiteral("list.pdf"));
    return rep.writePdf(target) ? target : QString();
}

// The launcher makes a new application folder and copies the delivered
// database into it.
QString launcherFolder(AppFolder& folder, ScriptedModal&) {
    const QString shared = folder.filePath(QStringLiteral("shared"));
    if (!QDir().mkpath(shared + QStringLiteral("/Pentarix"))) return QString();
    if (!QFile::copy(folder.databasePath(), shared + QStringLiteral("/Pentarix/Pentarix.mdb")))
        return QString();
    const QString operatorFolder = folder.filePath(QStringLiteral("operator"));
    return pentarix::launcher::prepareApplicationFolder(operatorFolder, shared).isEmpty()
               ? operatorFolder + QStringLiteral("/Pentarix/Pentarix.mdb")
               : QString();
}

class Save : public ::testing::TestWithParam<SaveCase> {
protected:
    ~Save() override { pentarix::FormSlotBase::discardAll(); }
    AppFolder folder;
    ScriptedModal modal;
};

TEST_P(Save, ToldDoneIsOnDisk) {
    folder.addExaminee(QStringLiteral("1"));
    PowerCut cut(folder.path());
    const QString saved = GetParam().save(folder, modal);
    cut.stop();
    ASSERT_FALSE(saved.isEmpty()) << modal.messages().join(u'|').toStdString();
    const QString lost = cut.lostAtACut(saved);
    EXPECT_TRUE(lost.isEmpty()) << lost.toStdString() << "\n" << cut.calls().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, Save,
                         ::testing::Values(SaveCase{"backup_into_a_new_back_folder",
                                                    backupIntoANewBackFolder},
                                           SaveCase{"backup_over_an_earlier_one", backupOverAnEarlierOne},
                                           SaveCase{"restore", restore}, SaveCase{"csv_export", csvExport},
                                           SaveCase{"excel_export", excelExport},
                                           SaveCase{"spss_export", spssExport}, SaveCase{"pdf", savedPdf},
                                           SaveCase{"launcher_copy_of_the_database", launcherFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

// The model itself: a file renamed into place without forcing its folder
// is lost, and one forced in every way is kept.
TEST(PowerCutModel, TellsAForcedReplaceFromAnUnforcedOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("t"));
    const auto replace = [&](bool forceFile, bool forceFolder) {
        PowerCut cut(dir.path());
        const QByteArray partial = QFile::encodeName(dir.filePath(QStringLiteral("p")));
        const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(::write(fd, "x", 1), 1);
        if (forceFile) ::fsync(fd);
        ::close(fd);
        ::rename(partial.constData(), QFile::encodeName(target).constData());
        if (forceFolder) {
            const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
            ::fsync(folder);
            ::close(folder);
        }
        cut.stop();
        return cut.lostAtACut(target);
    };
    EXPECT_TRUE(replace(true, true).isEmpty());
    EXPECT_FALSE(replace(false, true).isEmpty());
    EXPECT_FALSE(replace(true, false).isEmpty());
}

} // namespace
