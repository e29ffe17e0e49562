#include "launcher/application_folder.h"
#include "platform/descriptor.h"
#include "data/left_to_right.h"

#include "launcher/launcher_texts.h"
#include "platform/durable_file.h"
#include "platform/owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pentarix::launcher {

namespace {

namespace texts = launcher_texts;

const QString kFolderOption = QStringLiteral("--folder");
const QString kDatabase = QStringLiteral("Pentarix/Pentarix.mdb");
const QStringList kFolders = {QStringLiteral("Pentarix"), QStringLiteral("Back")};

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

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
    case EDQUOT:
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
    struct stat info {};
    if (::stat(native(path).constData(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    // ENOTDIR: a file stands somewhere above; the parent names it.
    if (errno != ENOENT && errno != ENOTDIR) return errno;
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
    if (::access(native(path).constData(), W_OK | X_OK) != 0) return folderFailure(path, errno);
    return QString();
}

// Copies the delivered database in as the operator's database when there is
// none. The copy is written under its partial name, readable by its owner
// only, and takes the database's name only when complete and only if that
// name is still free: a database that is there is never touched.
QString placeDatabase(const QString& folder, const QString& templatePath) {
    const QString target = QDir(folder).filePath(kDatabase);
    const QString targetFolder = QFileInfo(target).absolutePath();
    Descriptor lock(::open(native(targetFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!lock.valid()) return folderFailure(targetFolder, errno);
    // Two starts at the same moment take turns; the second finds the database.
    if (::flock(lock.get(), LOCK_EX) != 0) return folderFailure(targetFolder, errno);

    struct stat info {};
    // Whatever stands under the database's name is the operator's.
    if (::lstat(native(target).constData(), &info) == 0) return QString();
    if (errno != ENOENT) return folderFailure(target, errno);

    Descriptor in(::open(native(templatePath).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return texts::kTemplateMissing.arg(leftToRight(QDir::toNativeSeparators(templatePath)));

    const QString partial = platform::PartialFile::partialPathOf(target);
    // What a start killed midway left.
    ::unlink(native(partial).constData());
    Descriptor out(platform::createOwnerOnlyFile(native(partial)));
    if (!out.valid()) return folderFailure(targetFolder, errno);
    const auto failed = [&](int error, const QString& text) {
        ::unlink(native(partial).constData());
        return text.isEmpty() ? folderFailure(targetFolder, error) : text;
    };

    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(errno, texts::kTemplateMissing.arg(leftToRight(QDir::toNativeSeparators(templatePath))));
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.get(), buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return failed(errno, QString());
            done += put;
        }
    }
    // Forced to disk and put under the database's name unless something took
    // the name meanwhile, the folder forced after it.
    if (const int error = platform::replaceDurably(out.get(), partial, target, {}, true)) {
        ::unlink(native(partial).constData());
        // Someone else's database arrived meanwhile: theirs stays.
        if (error == EEXIST) return QString();
        return folderFailure(targetFolder, error);
    }
    if (out.close() != 0) return folderFailure(targetFolder, errno);
    return QString();
}

QString linkTarget(const QString& link) {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(native(link).constData(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<size_t>(length) >= buffer.size()) return QString();
    return QFile::decodeName(QByteArray(buffer.data(), length));
}

// The program looks the skins and the booklet up by their bare names in its
// working folder: each is a link to the installed file. A file of that name
// that the operator put there is theirs and stays; a link to somewhere else
// (an earlier installation) is pointed at this one.
QString linkSharedFiles(const QString& folder, const QString& sharedFolder) {
    const QDir shared(sharedFolder);
    const QDir own(folder);
    for (const QFileInfo& file : shared.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QByteArray wanted = native(file.absoluteFilePath());
        const QString link = own.filePath(file.fileName());
        struct stat info {};
        if (::lstat(native(link).constData(), &info) == 0) {
            if (!S_ISLNK(info.st_mode) || linkTarget(link) == file.absoluteFilePath()) continue;
            // The new link replaces the old one in a single step.
            const QString partial = platform::PartialFile::partialPathOf(link);
            ::unlink(native(partial).constData());
            if (::symlink(wanted.constData(), native(partial).constData()) != 0)
                return folderFailure(folder, errno);
            if (::rename(native(partial).constData(), native(link).constData()) != 0) {
                const int error = errno;
                ::unlink(native(partial).constData());
                return folderFailure(folder, error);
            }
        } else if (errno != ENOENT) {
            return folderFailure(link, errno);
        } else if (::symlink(wanted.constData(), native(link).constData()) != 0 && errno != EEXIST) {
            return folderFailure(folder, errno);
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
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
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
    if (chosen.isEmpty()) {
        // A relative XDG_DATA_HOME is to be ignored, as the desktop does.
        QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
        if (data.isEmpty() || QDir::isRelativePath(data)) {
            const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
            data = QDir(home).filePath(QStringLiteral(".local/share"));
        }
        chosen = QDir(data).filePath(QStringLiteral("pentarix"));
    }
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
    if (::chdir(native(folder).constData()) != 0) return folderFailure(folder, errno);
    std::vector<QByteArray> words{native(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return texts::kProgramNotStarted.arg(leftToRight(QDir::toNativeSeparators(program))) + QLatin1Char('\n') +
           engineWords(errno);
}

} // namespace pentarix::launcher
