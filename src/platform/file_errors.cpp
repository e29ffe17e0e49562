/*
 * Turns a system error number, as errno gives it, into the Persian cause the operator reads, and
 * adds the path on its own line when one is given. Numbers with no case of their own keep their
 * number in the text.
 */
#include "platform/file_errors.h"

#include "data/left_to_right.h"

#include "platform/file_texts.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace pentarix::platform {

namespace texts = file_texts;

QString fileErrorText(int error) {
    switch (error) {
    case ENOENT:
        return texts::kNotFound;
    // A part of the path that is no folder leaves the name as unreachable as a missing one, so
    // both read alike.
    case ENOTDIR:
        return texts::kNotFound;
    case EACCES:
    case EPERM:
        return texts::kNoPermission;
    case EROFS:
        return texts::kReadOnlyDisk;
    case ENOSPC:
    // kOverQuota is EDQUOT where the system has it, or else the number each port maps its own
    // quota errors to; either way the operator reads a full disk.
    case kOverQuota:
        return texts::kDiskFull;
    case EFBIG:
        return texts::kFileTooBig;
    case EBUSY:
    case ETXTBSY:
        return texts::kInUse;
    case EISDIR:
        return texts::kIsFolder;
    case ENAMETOOLONG:
        return texts::kNameTooLong;
    case ELOOP:
        return texts::kLinkInTheWay;
    case EEXIST:
        return texts::kNameTaken;
    case EIO:
        return texts::kDiskError;
    case EMFILE:
    case ENFILE:
        return texts::kTooManyOpen;
    case ENOTEMPTY:
        return texts::kFolderNotEmpty;
    case EXDEV:
        return texts::kAcrossDisks;
    case EINTR:
    case EAGAIN:
        return texts::kInterrupted;
    case ENOMEM:
        return texts::kNoMemory;
    default:
        // Any unlisted number, say 95, shows in kOther in place of %1.
        return texts::kOther.arg(error);
    }
}

QString fileErrorText(int error, const QString& path) {
    return fileErrorText(error) + QStringLiteral(":\n") + shownPath(path);
}

} // namespace pentarix::platform
