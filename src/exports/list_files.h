#pragma once

#include "data/record_view.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace pentarix {

class DataStore;

// The list of examinees written to a file a spreadsheet or a statistics
// program opens: one row per examinee of a frozen list, in its order, with
// the fields of IDE and, when asked, the 50 stored item values of the
// examinee's answer sheet. Knows no window: whoever shows the progress
// hands in what to call between slices of the work.
namespace list_export {

enum class Format { Csv, Xlsx, Sav };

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

// The IDE fields a file may hold, in order.
inline constexpr int kFieldCount = 15;
QStringList allFields();

// The texts the list's window shows and the files repeat: a caption for
// each of allFields(), the five factors (E, A, C, ES, O) and the five
// options of an item as the test shows them, top first.
struct ListTexts {
    QStringList captions;
    std::array<QString, 5> factors;
    std::array<QString, 5> options;
};

// The IDE fields written, in order, and their captions.
QStringList fields(const Options& options);
QStringList headers(const Options& options, const ListTexts& texts);

// Told between slices of work on the calling thread with what is done so
// far; false asks the work to stop.
using Going = std::function<bool(int done)>;

// The rows as a list shows them, with what a file says of the items, read
// on the calling thread; written from another.
class FrozenList {
public:
    FrozenList(RowSnapshot rows, const Options& options, ListTexts texts);
    ~FrozenList();
    FrozenList(const FrozenList&) = delete;
    FrozenList& operator=(const FrozenList&) = delete;

    // The answer sheets (when the answers are asked for) and the item texts,
    // read in slices with going() between them. False when stopped.
    bool read(const DataStore& store, const Going& going);

    int count() const;

    struct Table;
    Table& table() { return *table_; }

private:
    std::unique_ptr<Table> table_;
};

// Writes the list into target: beside it first, in a hidden partial file,
// renamed over target once complete and forced to disk, readable by its
// owner only. The writing runs on a thread of its own; the calling thread
// meanwhile calls going() every few milliseconds with the rows written.
// In a CSV file, a text cell that a spreadsheet would run as a formula or
// read as a number (one beginning with =, +, -, @, a tab or a carriage
// return) is written with an apostrophe before it; a number column keeps
// its plain numbers as numbers. On failure or when stopped nothing is left
// at target and an older file there stays.
Result write(FrozenList& list, Format format, const QString& target, const Going& going);

// The hidden file a write goes through: ".NAME.pentarix-partial" beside target.
QString partialPath(const QString& target);

// The ending of a file of format, with its dot.
QString ending(Format format);

// The operator's Persian text for a failure, naming target.
QString failureText(const Result& result, const QString& target);

} // namespace list_export
} // namespace pentarix
