/*
 * Fixed texts of the report preview, kept as inline constants so every translation unit shares one
 * definition of each; preview_window.cpp reaches them through the alias texts.
 */
#pragma once

#include <QString>

// The preview's own texts.
namespace pentarix::report::preview_texts {

inline const QString kPrint = QStringLiteral("چاپ");
inline const QString kPrintTip = QStringLiteral("چاپ گزارش (Ctrl+P)");
inline const QString kPdf = QStringLiteral("ذخیره PDF");
inline const QString kPdfTip = QStringLiteral("ذخیره گزارش در فایل PDF");
inline const QString kPdfDialogTitle = QStringLiteral("ذخیره گزارش در فایل PDF");
inline const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
// Also the title of the message shown when printing fails, not only when the PDF fails.
inline const QString kPdfFailedTitle = QStringLiteral("خطا");
// saveAsPdf puts a line break and the shown path after this text, and after kPdfSaved too.
inline const QString kPdfFailed = QStringLiteral("فایل PDF نوشته نشد:");
inline const QString kPdfSavedTitle = QStringLiteral("ذخیره شد");
inline const QString kPdfSaved = QStringLiteral("گزارش در این فایل ذخیره شد:");
inline const QString kPrintFailed = QStringLiteral("گزارش به چاپگر فرستاده نشد.");
inline const QString kPdfProgress = QStringLiteral("صفحه‌های گزارش در فایل PDF نوشته می‌شود.");
inline const QString kPrintProgress = QStringLiteral("صفحه‌های گزارش به چاپگر فرستاده می‌شود.");
inline const QString kZoomIn = QStringLiteral("بزرگ‌تر");
inline const QString kZoomOut = QStringLiteral("کوچک‌تر");
inline const QString kFit = QStringLiteral("هم‌عرض پنجره");
inline const QString kFirst = QStringLiteral("صفحه اول");
inline const QString kPrevious = QStringLiteral("صفحه قبل");
inline const QString kNext = QStringLiteral("صفحه بعد");
inline const QString kLast = QStringLiteral("صفحه آخر");
inline const QString kPage = QStringLiteral("صفحه");
// The %1 is filled with the page count by updateControls.
inline const QString kOf = QStringLiteral("از %1");
inline const QString kClose = QStringLiteral("بستن");

} // namespace pentarix::report::preview_texts
