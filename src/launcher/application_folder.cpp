#include "launcher/application_folder.h"
#include "platform/descriptor.h"
#include "data/left_to_right.h"

#include "launcher/launcher_texts.h"
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/owner_only.h"
#include "platform/process.h"
#include "platform/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pentarix::launcher {

namespace {

namespace texts = launcher_texts;

const QString kFolderOption = QStringLiteral("--folder");
const QString kDatabase = QStringLiteral("Pentarix/Pentarix.mdb");
const QStringList kFolders = {QStringLiteral("Pentarix"), QStringLiteral("Back")};

QString engineWords(int error) {
    return leftToRight(QString::fromLocal8Bit(std::strerror(error)));
}

QString causeOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return texts::kNoPermission;
    case EROFS:
        return texts::kReadOnlyDisk;
    case ENOTDIR:
    case EEXIST:
        return texts::kFileInTheWay;
    case ENOSPC:
    case platform::kOverQuota:
        return texts::kDiskFull;
    default:
        return texts::kOtherCause + QLatin1Char('\n') + engineWords(error);
    }
}

// The folder (or a file in it) could not be made or written.
QString folderFailure(const QString& path, int error) {
    return texts::kFolderNotReady.arg(leftToRight(QDir::toNativeSeparators(path))) + QLatin1Char('\n') +
           causeOf(error) + QLatin1Char('\n') +
           texts::kAnotherFolder.arg(leftToRight(kFolderOption), leftToRight(QStringLiteral("PENTARIX_FOLDER")));
}

using platform::Descriptor;

// Makes a folder and the folders above it that are missing, each readable
// by its owner only, as the user's data folders are made. A folder that is
// there is kept as it is. Returns 0 or the error, with the path it concerns.
int makeFolder(const QString& path, QString& failedPath) {
    failedPath = path;
    const platform::FileStatus status = platform::statusOf(path);
    if (status.error == 0) return status.folder ? 0 : ENOTDIR;
    // ENOTDIR: a file stands somewhere above; the parent names it.
    if (status.error != ENOENT && status.error != ENOTDIR) return status.error;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path) return ENOENT;
    if (const int error = makeFolder(parent, failedPath)) return error;
    failedPath = path;
    // Forced to disk with the folder above it: the database copied in next
    // must not lose its folder in a power cut. One made meanwhile by another
    // start is fine.
    return platform::makeFolderDurably(path);
}

// A folder the program and the launcher write into.
QString readyFolder(const QString& path) {
    QString failedPath;
    if (const int error = makeFolder(path, failedPath)) return folderFailure(failedPath, error);
    if (const int error = platform::mayWriteInto(path)) return folderFailure(path, error);
    return QString();
}

// Copies source to target when target's name is free. The copy is written
// under its partial name, readable by its owner only, and takes the
// target's name only when complete and only if that name is still free:
// whatever is there is never touched. unreadable is what the operator reads
// when the source cannot be read. The caller holds the folder's lock.
QString copyWhenAbsent(const QString& source, const QString& target, const QString& unreadable) {
    const QString targetFolder = QFileInfo(target).absolutePath();
    // Whatever stands under the target's name is the operator's.
    const platform::FileStatus there = platform::linkStatusOf(target);
    if (there.error == 0) return QString();
    if (there.error != ENOENT) return folderFailure(target, there.error);

    Descriptor in(platform::openForReading(source));
    if (!in.valid()) return unreadable;

    const QString partial = platform::PartialFile::partialPathOf(target);
    // What a start killed midway left.
    platform::removeName(partial);
    Descriptor out(platform::createOwnerOnlyFile(partial));
    if (!out.valid()) return folderFailure(targetFolder, errno);
    const auto failed = [&](int error, const QString& text) {
        platform::removeName(partial);
        return text.isEmpty() ? folderFailure(targetFolder, error) : text;
    };

    std::vector<char> buffer(1 << 16);
    for (;;) {
        const platform::Transfer got = platform::readSome(in.get(), buffer.data(), buffer.size());
        if (got.error != 0) return failed(got.error, unreadable);
        if (got.bytes == 0) break;
        if (const int error = platform::writeAll(out.get(), buffer.data(), got.bytes)) return failed(error, QString());
    }
    // Forced to disk and put under the target's name unless something took
    // the name meanwhile, the folder forced after it.
    if (const int error = platform::replaceDurably(out.get(), partial, target, {}, true)) {
        platform::removeName(partial);
        // Someone else's file arrived meanwhile: theirs stays.
        if (error == EEXIST) return QString();
        return folderFailure(targetFolder, error);
    }
    if (const int error = out.close()) return folderFailure(targetFolder, error);
    return QString();
}

// Copies the delivered database in as the operator's database when there is
// none; a database that is there is never touched.
QString placeDatabase(const QString& folder, const QString& templatePath) {
    const QString target = QDir(folder).filePath(kDatabase);
    const QString targetFolder = QFileInfo(target).absolutePath();
    // Two starts at the same moment take turns; the second finds the database.
    const Descriptor lock(platform::lockFolder(targetFolder));
    if (!lock.valid()) return folderFailure(targetFolder, errno);
    return copyWhenAbsent(templatePath, target,
                          texts::kTemplateMissing.arg(leftToRight(QDir::toNativeSeparators(templatePath))));
}

// Where an account may not make links, each shared file is copied in when
// the folder has no file of its name; a file there, the operator's own or
// an earlier installation's copy, stays.
QString copySharedFiles(const QString& folder, const QString& sharedFolder) {
    const Descriptor lock(platform::lockFolder(folder));
    if (!lock.valid()) return folderFailure(folder, errno);
    const QDir own(folder);
    for (const QFileInfo& file : QDir(sharedFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString source = file.absoluteFilePath();
        if (QString failure = copyWhenAbsent(source, own.filePath(file.fileName()),
                                             texts::kTemplateMissing.arg(leftToRight(QDir::toNativeSeparators(source))));
            !failure.isEmpty()) {
            return failure;
        }
    }
    return QString();
}

// The program looks the skins and the booklet up by their bare names in its
// working folder: each is a link to the installed file. A file of that name
// that the operator put there is theirs and stays; a link to somewhere else
// (an earlier installation) is pointed at this one.
QString linkSharedFiles(const QString& folder, const QString& sharedFolder) {
    if (!platform::sharesFilesByLinks()) return copySharedFiles(folder, sharedFolder);
    const QDir shared(sharedFolder);
    const QDir own(folder);
    for (const QFileInfo& file : shared.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString wanted = file.absoluteFilePath();
        const QString link = own.filePath(file.fileName());
        const platform::FileStatus there = platform::linkStatusOf(link);
        if (there.error == 0) {
            if (!there.link || platform::linkTarget(link) == wanted) continue;
            // The new link replaces the old one in a single step.
            const QString partial = platform::PartialFile::partialPathOf(link);
            platform::removeName(partial);
            if (const int error = platform::makeLink(wanted, partial)) return folderFailure(folder, error);
            if (const int error = platform::renameOver(partial, link)) {
                platform::removeName(partial);
                return folderFailure(folder, error);
            }
        } else if (there.error != ENOENT) {
            return folderFailure(link, there.error);
        } else if (const int error = platform::makeLink(wanted, link); error != 0 && error != EEXIST) {
            return folderFailure(folder, error);
        }
    }
    return QString();
}

} // namespace

Installation installationBeside(const QString& launcherFolder) {
    const QDir bin(launcherFolder);
    return {QDir::cleanPath(bin.filePath(QStringLiteral(PENTARIX_LAUNCHER_TO_PROGRAM))),
            QDir::cleanPath(bin.filePath(QStringLiteral(PENTARIX_LAUNCHER_TO_SHARED)))};
}

QString runningLauncherFolder() {
    return QFileInfo(platform::runningProgramPath()).absolutePath();
}

QString usage() { return texts::kUsage; }

Request readRequest(const QStringList& arguments, const QProcessEnvironment& environment) {
    Request request;
    QString chosen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == kFolderOption) {
            // An option right after it is not a folder: "--folder --exit-when-shown" forgot the folder.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty() || arguments[i + 1].startsWith(QLatin1Char('-'))) {
                request.refusal = texts::kFolderOptionWithoutValue.arg(leftToRight(kFolderOption));
                return request;
            }
            chosen = arguments[++i];
        } else if (argument.startsWith(kFolderOption + QLatin1Char('='))) {
            chosen = argument.mid(kFolderOption.size() + 1);
            if (chosen.isEmpty() || chosen.startsWith(QLatin1Char('-'))) {
                request.refusal = texts::kFolderOptionWithoutValue.arg(leftToRight(kFolderOption));
                return request;
            }
        } else {
            request.programArguments.append(argument);
        }
    }
    if (chosen.isEmpty()) chosen = environment.value(QStringLiteral("PENTARIX_FOLDER"));
    if (chosen.isEmpty()) chosen = platform::defaultDataFolder(environment);
    request.folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    return request;
}

QString prepareApplicationFolder(const QString& folder, const QString& sharedFolder) {
    if (QString failure = readyFolder(folder); !failure.isEmpty()) return failure;
    for (const QString& name : kFolders) {
        if (QString failure = readyFolder(QDir(folder).filePath(name)); !failure.isEmpty()) return failure;
    }
    if (QString failure = placeDatabase(folder, QDir(sharedFolder).filePath(kDatabase)); !failure.isEmpty()) {
        return failure;
    }
    return linkSharedFiles(folder, sharedFolder);
}

QString startProgram(const QString& program, const QString& folder, const QStringList& arguments) {
    if (const int error = platform::enterFolder(folder)) return folderFailure(folder, error);
    const int error = platform::replaceProcess(program, arguments);
    return texts::kProgramNotStarted.arg(leftToRight(QDir::toNativeSeparators(program))) + QLatin1Char('\n') +
           engineWords(error);
}

} // namespace pentarix::launcher
