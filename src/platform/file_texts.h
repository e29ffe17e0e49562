#pragma once

#include <QString>

// What the operator reads when the system refuses a file or folder: the cause
// of each kind of failure, in one place for every copy, save and export.
namespace pentarix::file_texts {

inline const QString kNotFound =
    QStringLiteral("فایل یا پوشه‌ای با این نام پیدا نشد");
inline const QString kNoPermission = QStringLiteral("اجازهٔ دسترسی به این فایل یا پوشه داده نشده است");
inline const QString kReadOnlyDisk = QStringLiteral("این دیسک یا پوشه فقط خواندنی است و چیزی در آن نوشته "
                                                    "نمی‌شود");
inline const QString kDiskFull = QStringLiteral("جای خالی دیسک کافی نیست");
inline const QString kFileTooBig = QStringLiteral("این فایل برای این دیسک بیش از اندازه بزرگ است");
inline const QString kInUse = QStringLiteral("فایل در دست برنامهٔ دیگری است");
inline const QString kIsFolder = QStringLiteral("این مسیر یک پوشه است، نه فایل");
inline const QString kNameTooLong =
    QStringLiteral("نام فایل یا مسیر آن از اندازه‌ای که سیستم می‌پذیرد بلندتر است (هر نام تا ۲۵۵ بایت؛ "
                   "هر حرف فارسی دو بایت است)؛ "
                   "نامی کوتاه‌تر برگزینید");
inline const QString kLinkInTheWay = QStringLiteral(
    "به جای این فایل پیوندی (میان‌بُری) به جای دیگر هست");
inline const QString kNameTaken = QStringLiteral("فایل یا پوشهٔ دیگری این نام را گرفته است");
inline const QString kDiskError =
    QStringLiteral("دیسک در خواندن یا نوشتن خطا داد؛ دیسک یا حافظهٔ جانبی را بررسی کنید");
inline const QString kTooManyOpen = QStringLiteral("برنامه‌های باز بیش از اندازه فایل باز کرده‌اند؛ چند "
                                                   "برنامه را ببندید");
inline const QString kFolderNotEmpty = QStringLiteral("پوشه خالی نیست");
inline const QString kAcrossDisks = QStringLiteral("این کار میان دو دیسک جداگانه شدنی نیست");
inline const QString kInterrupted =
    QStringLiteral("کار نیمه‌تمام ماند؛ دوباره امتحان کنید");
inline const QString kNoMemory = QStringLiteral("حافظهٔ رایانه برای این کار کافی نیست");
// Any other refusal: the system's number for it, for whoever helps the clinic.
inline const QString kOther = QStringLiteral("سیستم این کار را نپذیرفت (خطای شمارهٔ %1)");

} // namespace pentarix::file_texts
