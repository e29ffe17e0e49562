#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>

// One lock per application folder, on every system; how the lock is held is
// in posix/single_instance.cpp and windows/single_instance.cpp.
namespace pentarix::platform {

QString instanceLockPath(const QString& applicationFolder) {
    const QByteArray key =
        QCryptographicHash::hash(QDir(applicationFolder).absolutePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QDir::temp().filePath(QStringLiteral("pentarix-%1.lock").arg(QString::fromLatin1(key)));
}

} // namespace pentarix::platform
