#include "platform/storage.h"

namespace pentarix::platform {

bool namesWindowsShare(const QString& path) {
    QString name = path;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString longPrefix = QStringLiteral("\\\\?\\");
    if (name.startsWith(longPrefix)) {
        // \\?\C:\... is a local drive; \\?\UNC\server\share is a share.
        return name.mid(longPrefix.size()).startsWith(QStringLiteral("UNC\\"), Qt::CaseInsensitive);
    }
    // \\.\ names a device, not a computer.
    if (name.startsWith(QStringLiteral("\\\\.\\"))) return false;
    // Two backslashes and then a computer's name.
    return name.size() > 2 && name.startsWith(QStringLiteral("\\\\")) && name[2] != QLatin1Char('\\');
}

} // namespace pentarix::platform
