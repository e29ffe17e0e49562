#include "platform/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>

#include <sys/vfs.h>

namespace pentarix::platform {

namespace {

// The kinds of file system whose locks reach other computers over the
// network (statfs(2)): NFS, and the SMB shares of Windows and Samba.
constexpr std::uint32_t kNfs = 0x6969;
constexpr std::uint32_t kSmb = 0x517B;
constexpr std::uint32_t kCifs = 0xFF534D42;
constexpr std::uint32_t kSmb2 = 0xFE534D42;

} // namespace

QString defaultDataFolder(const QProcessEnvironment& environment) {
    // A relative XDG_DATA_HOME is to be ignored, as the desktop does.
    QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (data.isEmpty() || QDir::isRelativePath(data)) {
        const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
        data = QDir(home).filePath(QStringLiteral(".local/share"));
    }
    return QDir(data).filePath(QStringLiteral("pentarix"));
}

bool onNetworkStorage(const QString& path) {
    QString at = QFileInfo(path).absoluteFilePath();
    for (;;) {
        struct statfs about {};
        if (::statfs(QFile::encodeName(at).constData(), &about) == 0) {
            const auto kind = static_cast<std::uint32_t>(about.f_type);
            return kind == kNfs || kind == kSmb || kind == kCifs || kind == kSmb2;
        }
        if (errno != ENOENT) return false;
        const QString above = QFileInfo(at).absolutePath();
        if (above == at) return false;
        at = above;
    }
}

bool sharesFilesByLinks() {
    return true;
}

} // namespace pentarix::platform
