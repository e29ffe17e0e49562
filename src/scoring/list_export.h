#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

namespace pentarix {

class DataStore;
class RecordView;
class RowSnapshot;

// The list of examinees written to a file a spreadsheet opens: one row per
// examinee of a view, in the view's order, with the fields of IDE and, when
// asked, the 50 stored item values of the examinee's answer sheet.
namespace list_export {

enum class Format { Csv, Xlsx };

struct Options {
    bool answers = false; // the 50 stored item values after the scores
    bool names = true;    // first and last names; left out for research
};

// Why a file could not be made; None when it was, Cancelled when the
// operator stopped it.
enum class Failure { None, FolderNotWritable, DiskFull, TargetBusy, WriteFailed, Cancelled };

struct Result {
    Failure failure = Failure::None;
    int error = 0; // the system's error number behind a failure, when it gave one
    bool ok() const noexcept { return failure == Failure::None; }
};

// The IDE fields written, in order, and their captions.
QStringList fields(const Options& options);
QStringList headers(const Options& options);

// Writes the rows into target: beside it first, in a hidden partial file,
// renamed over target once complete and forced to disk, readable by its
// owner only. In a CSV file, a text cell that a spreadsheet would run as a
// formula or read as a number (one beginning with =, +, -, @, a tab or a
// carriage return) is written with an apostrophe before it; a number column
// keeps its plain numbers as numbers. On failure or when cancelled nothing is
// left at target and an older file there stays.
// A long list shows its progress over owner, with a button that cancels,
// and the windows keep repainting meanwhile. The answer sheets and item
// texts come from store.
Result write(RowSnapshot rows, const DataStore& store, const Options& options, Format format,
             const QString& target, QWidget* owner = nullptr);
// The view's visible rows as they are now.
Result write(RecordView& rows, const Options& options, Format format, const QString& target,
             QWidget* owner = nullptr);

// The hidden file a write goes through: ".NAME.pentarix-partial" beside target.
QString partialPath(const QString& target);

// The clinic's name and the Solar Hijri day, "/" made "-", with the ending.
QString proposedFileName(const QString& clinic, const QDate& day, Format format);

// The operator's Persian text for a failure, naming target.
QString failureText(const Result& result, const QString& target);

} // namespace list_export
} // namespace pentarix
