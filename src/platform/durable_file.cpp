#include "platform/durable_file.h"

#include <QDir>
#include <QFileInfo>

// What a partial file is called is the same on every system; the work on
// files is in posix/durable_file.cpp and windows/durable_file.cpp.
namespace pentarix::platform {

namespace {

const QString kPartialPrefix = QStringLiteral(".");
const QString kPartialSuffix = QStringLiteral(".pentarix-partial");

} // namespace

QString PartialFile::partialPathOf(const QString& target) {
    const QFileInfo info(target);
    return QDir(info.path()).filePath(kPartialPrefix + info.fileName() + kPartialSuffix);
}

// Hidden and with an ending no operator types, so that clearing leftovers can
// never take an operator's file.
bool PartialFile::isPartialName(const QString& name) {
    return name.size() > kPartialPrefix.size() + kPartialSuffix.size() && name.startsWith(kPartialPrefix) &&
           name.endsWith(kPartialSuffix);
}

} // namespace pentarix::platform
