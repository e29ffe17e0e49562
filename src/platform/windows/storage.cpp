#include "platform/storage.h"

#include "platform/windows/native.h"

#include <QDir>
#include <QFileInfo>

#include <shlobj.h>

namespace pentarix::platform {

QString defaultDataFolder(const QProcessEnvironment& environment) {
    PWSTR folder = nullptr;
    QString local;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder) == S_OK) {
        local = QDir::fromNativeSeparators(QString::fromWCharArray(folder));
    }
    ::CoTaskMemFree(folder);
    // An account whose profile does not say (a service) falls back on the
    // variable, then on the home folder.
    if (local.isEmpty())
        local = QDir::fromNativeSeparators(environment.value(QStringLiteral("LOCALAPPDATA")));
    if (local.isEmpty()) local = QDir::homePath();
    return QDir(local).filePath(QStringLiteral("Pentarix"));
}

bool onNetworkStorage(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (namesWindowsShare(absolute)) return true;
    // A drive letter mapped to a share.
    const QString root = QDir::toNativeSeparators(absolute.left(3));
    if (root.size() < 3 || root[1] != QLatin1Char(':')) return false;
    return ::GetDriveTypeW(root.toStdWString().c_str()) == DRIVE_REMOTE;
}

bool sharesFilesByLinks() {
    return false;
}

} // namespace pentarix::platform
