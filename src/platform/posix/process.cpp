/*
 * Changes the working folder, replaces the process with another program through execv, and finds
 * the running program's path through /proc/self/exe.
 */
#include "platform/process.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <unistd.h>

namespace pentarix::platform {

int enterFolder(const QString& folder) {
    return ::chdir(QFile::encodeName(folder).constData()) == 0 ? 0 : errno;
}

int replaceProcess(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    // These point into the buffers of words, so words must stay alive and unchanged until execv;
    // the program's path is also argv[0].
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return errno;
}

QString runningProgramPath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace pentarix::platform
