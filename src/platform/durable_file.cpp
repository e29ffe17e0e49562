#include "platform/durable_file.h"

#include "platform/files.h"
#include "platform/owner_only.h"
#include "platform/while_waiting.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>
#include <utility>

// What a partial file is called and how its life goes are the same on every
// system; the work on files is in posix/durable_file.cpp and
// windows/durable_file.cpp.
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

int runWhileWaiting(const std::function<int()>& work, const WhileWaiting& whileWaiting) {
    if (!whileWaiting) return work();
    whileWaiting();
    std::future<int> done;
    try {
        done = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return work(); // no thread to be had: the caller waits with the disk
    }
    do {
        whileWaiting();
    } while (done.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready);
    return done.get();
}

PartialFile::PartialFile(QString target) : target_(std::move(target)), partial_(partialPathOf(target_)) {}

PartialFile::~PartialFile() {
    if (fd_ < 0) return;
    // Removed while still held, so that no other save takes it for a leftover meanwhile.
    if (!committed_) removeName(partial_);
    closeDescriptor(fd_);
}

bool PartialFile::commit(const WhileWaiting& whileWaiting) {
    if (fd_ < 0) {
        error_ = EBADF;
        return false;
    }
    makeOwnerOnly(fd_);
    error_ = replaceDurably(fd_, partial_, target_, whileWaiting);
    committed_ = error_ == 0;
    return committed_;
}

} // namespace pentarix::platform
