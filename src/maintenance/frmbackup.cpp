/*
 * The window that copies the database out to a backup file and a backup back over the database.
 * Each of the two rows has a browse button that fills its path box through the shared file dialog,
 * and a start button that checks the path and asks the operator before copying. Both copies go
 * through copyWhileQuiet, which holds a read lock on the database for the whole copy. It also sets
 * copying_ and disables the starting buttons, because window events keep running between chunks. A
 * finished backup or restore ends the application. A one-second timer keeps the clock label
 * current, and that label feeds the proposed backup name.
 */
#include "maintenance/frmbackup.h"

#include "common/module7.h"
#include "common/theme.h"
#include "data/data_error.h"
#include "data/data_store.h"
#include "data/file_health.h"
#include "maintenance/backup.h"
#include "maintenance/frmbackup_texts.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/data_binding.h"
#include "platform/durable_file.h"
#include "platform/fonts.h"
#include "platform/handlers.h"
#include "platform/owner_only.h"
#include "platform/skin_engine.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <exception>

namespace pentarix {

namespace texts = frmbackup_texts;
namespace style = platform::style;

namespace {

// Makes a named push button with its caption and font, placed by twips::place in the same units
// the callers give.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QFont& font, int left,
                    int top, int width, int height) {
    auto* b = controls::make<QPushButton>(parent, name);
    b->setText(caption);
    b->setFont(font);
    twips::place(b, left, top, width, height);
    return b;
}

// A path box in Latin type; every path box in this window is made here.
QLineEdit* pathBox(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* box = controls::make<QLineEdit>(parent, name);
    box->setFont(fonts::arial(10, false));
    // Paths read left to right, whatever the window's direction.
    box->setLayoutDirection(Qt::LeftToRight);
    controls::align(box, Qt::AlignLeft | Qt::AlignVCenter);
    twips::place(box, left, top, width, height);
    return box;
}

QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* l = controls::make<QLabel>(parent, name);
    l->setFont(fonts::nazanin(12));
    l->setAlignment(Qt::AlignCenter);
    twips::place(l, left, top, width, height);
    return l;
}

// The dialog's one entry, a description and its pattern, in the platform's form.
QString backupFilter() {
    return texts::kFilterDescription + QLatin1Char('(') + texts::kFilterPattern + QLatin1Char(')');
}

QString helpText() {
    return texts::kHelpLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Returns the box's answer, which callers compare with platform::answer::kYes only after a yes/no
// question.
int message(QWidget* owner, const QString& text, const QString& title, int boxStyle) {
    return platform::modal().messageBox(owner, text, title, boxStyle);
}

// The exception's text is read as local 8-bit text, because e.what() gives bytes.
QString describe(const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
}

// The examinees of a database file, or why they cannot be read; the file is
// only read, through a connection of its own.
QString examineesOf(const QString& path, const QString& counted, const QString& unreadable) {
    // The count fills %1 of counted. A DataError's description fills %1 of unreadable instead. Any
    // other exception reaches the clicked handler's own catch.
    try {
        return counted.arg(DataStore::examineeCountOf(path));
    } catch (const DataError& e) {
        return unreadable.arg(e.description());
    }
}

// What a restore from the backup would bring and what it would replace: the
// day and hour the backup was written and the examinees of each file.
QString restoreDetail(const QString& backup) {
    QStringList lines;
    const QFileInfo file(backup);
    // With no file at that path, the line about when the backup was written is left out; the two
    // count lines follow either way.
    if (file.isFile()) {
        const QDateTime written = file.lastModified();
        // The hour is not padded and the minute is, so 09:05 reads "9:05".
        const QString moment = SolarHijriDate(written) + QLatin1Char(' ') +
                               QStringLiteral("%1:%2")
                                   .arg(written.time().hour())
                                   .arg(written.time().minute(), 2, 10, QLatin1Char('0'));
        // The left-to-right isolate marks keep the date and hour in order inside the Persian line.
        lines << texts::kRestoreBackupMade.arg(QStringLiteral("\u2066") + moment + QStringLiteral("\u2069"));
    }
    lines << examineesOf(backup, texts::kRestoreBackupCount, texts::kRestoreBackupUnreadable);
    lines << examineesOf(Frmbackup::databaseFile(), texts::kRestoreCurrentCount,
                         texts::kRestoreCurrentUnreadable);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// --- The shared file dialog.

platform::FileDialogRequest CommonFileDialog::request() const {
    // Builds what the dialog opens on from FileName, InitDir and Filter.
    platform::FileDialogRequest shown;
    shown.filter = Filter;
    const QFileInfo held(FileName);
    // A full path held from an earlier use opens the dialog in its own folder.
    if (!FileName.isEmpty() && held.isAbsolute()) {
        shown.directory = held.absolutePath();
        shown.fileName = held.fileName();
    } else {
        shown.directory = InitDir;
        shown.fileName = FileName;
    }
    return shown;
}

void CommonFileDialog::take(const QString& chosen, const platform::FileDialogRequest& shown) {
    // FileName changes only when the dialog gives a file, or on cancel when it was showing one. So
    // after a cancel it still names the shown file, and the callers put that into the path box.
    if (!chosen.isEmpty()) {
        FileName = chosen;
    } else if (!shown.fileName.isEmpty()) {
        // Cancel: the dialog still holds the file it was showing.
        FileName = QDir(shown.directory).filePath(shown.fileName);
    }
}

void CommonFileDialog::ShowSave(QWidget* owner) {
    const platform::FileDialogRequest shown = request();
    take(platform::modal().saveFileName(owner, shown), shown);
}

void CommonFileDialog::ShowOpen(QWidget* owner) {
    const platform::FileDialogRequest shown = request();
    take(platform::modal().openFileName(owner, shown), shown);
}

// --- The window.

QString backupClockText(const QDateTime& moment) {
    // For example, 14:07 gives "14.07". The text goes to Label2 and from there into the proposed
    // backup name.
    const QTime time = moment.time();
    return QStringLiteral("%1.%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// Adodc1 must exist before bind uses it, and the controls must exist before wire and bind refer to
// them.
Frmbackup::Frmbackup() {
    setObjectName(QStringLiteral("Frmbackup"));
    Adodc1 = openView(QStringLiteral("Theme"));
    buildControls();
    wire();
    bind(Text3, Adodc1, QStringLiteral("TH"));
}

Frmbackup::~Frmbackup() = default;

void Frmbackup::buildControls() {
    setWindowTitle(texts::kCaption);
    // The client area is 8130 by 3000 twips. Every later place call is in twips too.
    twips::setClientSize(this, 8130, 3000);
    const QFont latin = fonts::arial(10, true);
    const QFont persian = fonts::nazanin(12);

    Text1 = pathBox(this, "Text1", 360, 480, 4815, 375);
    b1 = button(this, "b1", texts::kB1Caption, latin, 5280, 480, 495, 495);
    VisualButtonEx2 =
        button(this, "VisualButtonEx2", texts::kVisualButtonEx2Caption, latin, 5880, 360, 1215, 735);
    Text2 = pathBox(this, "Text2", 360, 1680, 4815, 375);
    b2 = button(this, "b2", texts::kB2Caption, latin, 5280, 1680, 495, 495);
    VisualButtonEx3 =
        button(this, "VisualButtonEx3", texts::kVisualButtonEx3Caption, latin, 5895, 1560, 1215, 735);
    Command1 = button(this, "Command1", texts::kCommand1Caption, persian, 2460, 2220, 1455, 435);
    Command3 = button(this, "Command3", texts::kCommand3Caption, persian, 5880, 2460, 855, 495);

    Label1 = label(this, "Label1", 2760, 60, 1575, 375);
    Label2 = label(this, "Label2", 1620, 60, 975, 375);
    Label3 = label(this, "Label3", 2040, 1140, 1575, 375);

    // The help panel is drawn over the two rows, so it is made after them.
    Frame1 = controls::make<QFrame>(this, "Frame1");
    // The panel covers both rows while shown and stays hidden until Command3 shows it.
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setProperty("skinPanel", true);
    Frame1->setAutoFillBackground(true);
    twips::place(Frame1, 240, 0, 5535, 2835);
    Text4 = controls::make<QPlainTextEdit>(Frame1, "Text4");
    Text4->setFont(fonts::nazanin(11, false));
    Text4->setReadOnly(true);
    Text4->setPlainText(helpText());
    QTextOption option = Text4->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    Text4->document()->setDefaultTextOption(option);
    twips::place(Text4, 120, 180, 5295, 2235);
    Command2 = button(Frame1, "Command2", texts::kCommand2Caption, persian, 1620, 2460, 975, 315);
    Frame1->hide();

    // Started only in Form_Load. Each tick rewrites Label2 through Timer1_Timer.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // Bound to the Theme view's TH column. Form_Load passes its text to ApplyTheme.
    Text3 = controls::hiddenBox(this, "Text3");
    Skin1 = new SkinEngine(this);
}

void Frmbackup::wire() {
    connectHandler(b1, &QPushButton::clicked, this, &Frmbackup::b1_Click);
    connectHandler(VisualButtonEx2, &QPushButton::clicked, this, &Frmbackup::VisualButtonEx2_Click);
    connectHandler(b2, &QPushButton::clicked, this, &Frmbackup::b2_Click);
    connectHandler(VisualButtonEx3, &QPushButton::clicked, this, &Frmbackup::VisualButtonEx3_Click);
    connectHandler(Command1, &QPushButton::clicked, this, &Frmbackup::Command1_Click);
    connectHandler(Command3, &QPushButton::clicked, this, &Frmbackup::Command3_Click);
    connectHandler(Command2, &QPushButton::clicked, this, &Frmbackup::Command2_Click);
    connectHandler(Timer1, &QTimer::timeout, this, &Frmbackup::Timer1_Timer);
}

QString Frmbackup::databaseFile() {
    return DataStore::defaultPath();
}

// A verdict other than Damaged or Sound falls through to a check made now. Only Damaged refuses a
// backup.
bool Frmbackup::databaseKnownDamaged() {
    const QString path = databaseFile();
    // The check made at start, or the engine's word since; a file nobody
    // checked yet is checked now.
    switch (file_health::awaitVerdict(path)) {
    case file_health::Verdict::Damaged: return true;
    case file_health::Verdict::Sound: return false;
    default: break;
    }
    return file_health::checkNow(path) == file_health::Verdict::Damaged;
}

QString Frmbackup::proposedBackupName() const {
    // The date comes from Label3 and the time from Label2 as they read at the click. So two
    // backups made in the same minute propose the same name.
    return texts::kNamePrefix + Label3->text() + texts::kNameMiddle + Label2->text() + texts::kNameClose +
           texts::kNameExtension;
}

void Frmbackup::Form_Load() {
    twips::moveWindow(this, 2340, 765);
    ApplyTheme(this, *Skin1, Text3->text());
    const QDateTime now = platform::now();
    Label2->setText(backupClockText(now));
    Label1->setText(SolarHijriDate(now, 4));
    // Label3 keeps the date of the moment the window loaded; only Label2 is rewritten by the
    // timer.
    Label3->setText(Label1->text());
    Timer1->start();
}

void Frmbackup::Form_Unload() {
    platform::modal().endApplication(0);
}

void Frmbackup::closeEvent(QCloseEvent* event) {
    // processEvents runs during a copy and could deliver a close. Ignoring it keeps the window,
    // the lock and the partial file in place until the copy ends.
    if (copying_) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

void Frmbackup::Timer1_Timer() {
    Label2->setText(backupClockText(platform::now()));
}

void Frmbackup::b1_Click() {
    try {
        CommonDialog1.FileName = proposedBackupName();
        // The folder is relative to the working folder, which the launcher sets to the application
        // folder.
        const QString backFolder = QDir::current().filePath(texts::kBackFolder);
        // The proposed folder is made on first use, so the dialog opens in it;
        // the backups it holds are records, for their owner's eyes only.
        platform::makeOwnerOnlyFolder(backFolder);
        CommonDialog1.InitDir = backFolder;
        CommonDialog1.Filter = backupFilter();
        CommonDialog1.ShowSave(this);
        // A cancel still fills the box, because FileName always held the proposed name.
        if (!CommonDialog1.FileName.isEmpty()) Text1->setText(CommonDialog1.FileName);
    } catch (const std::exception& e) {
        message(this, describe(e), texts::kFailureTitle,
                style::kIconExclamation | style::kRightToLeftReading);
    }
}

void Frmbackup::b2_Click() {
    try {
        CommonDialog1.InitDir = QDir::current().filePath(texts::kBackFolder);
        CommonDialog1.Filter = backupFilter();
        CommonDialog1.ShowOpen(this);
        if (!CommonDialog1.FileName.isEmpty()) Text2->setText(CommonDialog1.FileName);
    } catch (const std::exception& e) {
        message(this, describe(e), texts::kFailureTitle,
                style::kIconExclamation | style::kRightToLeftReading);
    }
}

void Frmbackup::VisualButtonEx2_Click() {
    if (copying_) return;
    try {
        // The checks run in order: a path is given, it is not the database, the database is not
        // known damaged, then the replace question.
        const QString target = Text1->text();
        if (target.isEmpty()) {
            message(this, texts::kBackupPathMissing, texts::kErrorTitle,
                    style::kIconExclamation | style::kRightToLeftReading);
            return;
        }
        // The database itself under another name: the copy would take the
        // place of the file the program has open.
        if (const auto identity = platform::identityOf(target);
            identity && identity == platform::identityOf(databaseFile())) {
            showCopyFailure(texts::kBackupIsTheDatabase, CopyKind::Backup);
            return;
        }
        if (databaseKnownDamaged()) {
            message(this, texts::kBackupOfDamagedRefused, texts::kErrorTitle,
                    style::kIconExclamation | style::kRightToLeftReading);
            return;
        }
        // Only an existing target is asked about; No ends with the refusal message and copies
        // nothing.
        if (QFileInfo::exists(target) &&
            message(this, texts::kReplaceQuestion, QString(), style::kYesNo) != platform::answer::kYes) {
            message(this, texts::kReplaceRefused, QString(),
                    style::kIconInformation | style::kRightToLeftReading);
            return;
        }
        // On failure, CopyFileInChunks or copyWhileQuiet has already shown the message.
        if (copyWhileQuiet(databaseFile(), target, CopyKind::Backup) != 1) return;
        message(this, texts::kBackupDone, QString(), style::kOk);
        platform::modal().endApplication(0);
        return;
    } catch (const std::exception& e) {
        message(this, describe(e), texts::kFailureTitle, style::kOk);
    }
}

void Frmbackup::VisualButtonEx3_Click() {
    if (copying_) return;
    try {
        const QString source = Text2->text();
        if (source.isEmpty()) {
            message(this, texts::kRestorePathMissing, texts::kErrorTitle,
                    style::kIconExclamation | style::kRightToLeftReading);
            return;
        }
        // The question carries restoreDetail's lines (when the backup was made and both counts)
        // before the file itself is checked.
        if (platform::modal().detailedMessageBox(this, texts::kRestoreQuestion, restoreDetail(source),
                                                 QString(), style::kYesNo) != platform::answer::kYes) {
            message(this, texts::kRestoreRefused, QString(), style::kOk);
            return;
        }
        // Copying anything but a sound backup of this system over the
        // database would destroy the operator's data.
        if (const auto problem = restoreSourceProblem(source)) {
            showCopyFailure(*problem, CopyKind::Restore);
            return;
        }
        // The target is the database itself, which copyWhileQuiet holds read-locked during the
        // copy.
        if (copyWhileQuiet(source, databaseFile(), CopyKind::Restore) != 1) return;
        message(this, texts::kRestoreDone, QString(), style::kOk);
        // The restored data is read at the next start.
        platform::modal().endApplication(0);
        return;
    } catch (const std::exception& e) {
        message(this, describe(e) + texts::kRestoreFailureAdvice, texts::kErrorTitle,
                style::kIconExclamation | style::kRightToLeftReading);
    }
}

void Frmbackup::Command3_Click() {
    Frame1->show();
}

void Frmbackup::Command2_Click() {
    Frame1->hide();
}

void Frmbackup::Command1_Click() {
    close();
}

int Frmbackup::copyWhileQuiet(const QString& source, const QString& target, CopyKind kind) {
    // Held until return: the guard below runs first (declared later), then the read transaction
    // ends. A problem means another connection was writing, and nothing is copied.
    const DatabaseQuiet quiet(databaseFile());
    if (quiet.problem()) {
        showCopyFailure(*quiet.problem(), kind);
        return 0;
    }
    // Command3 and Command2 stay enabled, so the help can still be opened during a copy.
    QPushButton* const starters[] = {b1, VisualButtonEx2, b2, VisualButtonEx3, Command1};
    copying_ = true;
    for (QPushButton* starter : starters)
        starter->setEnabled(false);
    // Runs on every exit, including an exception from the copy, so the buttons never stay
    // disabled.
    const auto restore = qScopeGuard([&] {
        copying_ = false;
        for (QPushButton* starter : starters)
            starter->setEnabled(true);
    });
    return CopyFileInChunks(source, target, this, kind);
}

// The same text and icon CopyFileInChunks uses, for failures found before any copy starts.
void Frmbackup::showCopyFailure(const QString& description, CopyKind kind) {
    message(this, copyFailureText(description, kind), QString(),
            style::kIconCritical | style::kRightToLeftReading);
}

} // namespace pentarix
