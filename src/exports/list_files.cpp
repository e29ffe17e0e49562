#include "exports/list_files.h"

#include "data/data_store.h"
#include "data/sqlite.h"
#include "exports/exports_texts.h"
#include "exports/list_table.h"
#include "figures/item_key.h"
#include "figures/profile_statistics.h"
#include "platform/durable_file.h"
#include "platform/file_errors.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace pentarix::list_export {

namespace texts = export_texts;

namespace {

using namespace detail;

QStringList captions(const ListTable& table) {
    QStringList out;
    for (const Column& f : table.fields())
        out << f.caption;
    if (table.withAnswers()) {
        for (int item = 1; item <= kItems; ++item)
            out << texts::kItemColumn.arg(item);
    }
    return out;
}

// ---- CSV


// A plain number of the kind a score, an age or an answer holds: digits,
// perhaps with a decimal part. Never negative, so never a formula.
bool plainNumber(QStringView text) {
    qsizetype digits = 0;
    bool point = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !point && digits > 0) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0 && !text.endsWith(u'.');
}

// A spreadsheet runs a cell that begins with one of these as a formula, or
// turns it into a number ("+98912…", "-5"). Such a cell gets an apostrophe
// before it, so that the spreadsheet shows the operator's text as text.
bool spreadsheetWouldRun(QStringView text) {
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

// The text of a cell as written: a number column's plain numbers as they
// are, anything else guarded.
QString csvCell(const QString& value, bool number) {
    if (number && plainNumber(value)) return value;
    return spreadsheetWouldRun(value) ? QLatin1Char('\'') + value : value;
}

// Quoted when a comma, a quote or a line break would otherwise end it.
void putCsvField(Output& out, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    const bool quote =
        bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n');
    if (!quote) {
        out.put(bytes);
        return;
    }
    QByteArray quoted = bytes;
    quoted.replace("\"", "\"\"");
    out.put('"');
    out.put(quoted);
    out.put('"');
}

void putCsvRow(Output& out, const QStringList& values) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) out.put(',');
        putCsvField(out, values[i]);
    }
    out.put(QByteArrayLiteral("\r\n"));
}

// The item values as stored: most often digits, copied in one piece.
void putCsvAnswers(Output& out, const QByteArray& packed) {
    if (packed.isEmpty()) {
        out.put(QByteArray(kItems, ','));
        return;
    }
    // Plain when every value is digits, as the test window stores them.
    const bool plain = std::all_of(packed.begin(), packed.end(),
                                   [](char c) { return (c >= '0' && c <= '9') || c == '\x1f'; });
    if (plain) {
        QByteArray line = packed;
        out.put(',');
        out.put(line.replace('\x1f', ','));
        return;
    }
    for (const QByteArray& value : packed.split('\x1f')) {
        out.put(',');
        putCsvField(out, csvCell(QString::fromUtf8(value), true));
    }
}

int writeCsv(const ListTable& table, int fd, Progress& progress) {
    Output out(fd);
    out.put(QByteArrayLiteral("\xEF\xBB\xBF")); // so that Excel reads UTF-8
    putCsvRow(out, captions(table));
    std::vector<Value> row;
    for (int r = 0; r < table.count() && out.error() == 0; ++r) {
        if (progress.stop.load(std::memory_order_relaxed)) return ECANCELED;
        progress.rows.store(r, std::memory_order_relaxed);
        table.row(r, row);
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out.put(',');
            putCsvField(out, csvCell(row[i].text, row[i].number));
        }
        if (table.withAnswers()) putCsvAnswers(out, table.answers(r));
        out.put(QByteArrayLiteral("\r\n"));
    }
    out.flush();
    return out.error();
}

} // namespace

// ---- Excel

namespace {

// A number when the whole text reads as one; else the text itself.
void putXlsxCell(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const Value& v) {
    if (v.text.isEmpty()) return; // an empty cell
    if (v.number) {
        bool ok = false;
        const double n = v.text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(n)) {
            worksheet_write_number(sheet, r, c, n, nullptr);
            return;
        }
    }
    worksheet_write_string(sheet, r, c, v.text.toUtf8().constData(), nullptr);
}

// The item values from the first column on: numbers when they read as one.
void putXlsxAnswers(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t first, const QByteArray& packed) {
    if (packed.isEmpty()) return;
    lxw_col_t c = first;
    for (const QByteArray& value : packed.split('\x1f')) {
        if (!value.isEmpty()) {
            double n = 0;
            const auto [end, error] = std::from_chars(value.constData(), value.constData() + value.size(), n);
            if (error == std::errc() && end == value.constData() + value.size() && std::isfinite(n)) {
                worksheet_write_number(sheet, r, c, n, nullptr);
            } else {
                putXlsxCell(sheet, r, c, {QString::fromUtf8(value), true});
            }
        }
        ++c;
    }
}

void putHeaders(lxw_worksheet* sheet, const QStringList& headers, lxw_format* bold) {
    for (qsizetype c = 0; c < headers.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), headers[c].toUtf8().constData(), bold);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_right_to_left(sheet);
}

// False when stopped.
bool putExaminees(lxw_workbook* book, const ListTable& table, lxw_format* bold, Progress& progress) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, texts::kExamineesSheet.toUtf8().constData());
    const QStringList headers = captions(table);
    lxw_col_t c = 0;
    for (const Column& f : table.fields()) {
        worksheet_set_column(sheet, c, c, f.field.width, nullptr);
        ++c;
    }
    if (table.withAnswers())
        worksheet_set_column(sheet, c, static_cast<lxw_col_t>(c + kItems - 1), 8, nullptr);
    putHeaders(sheet, headers, bold);
    std::vector<Value> row;
    for (int r = 0; r < table.count(); ++r) {
        if (progress.stop.load(std::memory_order_relaxed)) return false;
        progress.rows.store(r, std::memory_order_relaxed);
        table.row(r, row);
        const auto at = static_cast<lxw_row_t>(r + 1);
        for (std::size_t i = 0; i < row.size(); ++i)
            putXlsxCell(sheet, at, static_cast<lxw_col_t>(i), row[i]);
        if (table.withAnswers())
            putXlsxAnswers(sheet, at, static_cast<lxw_col_t>(row.size()), table.answers(r));
    }
    return true;
}

// The 50 items, so that the keyed values can be read: number, factor,
// direction and text.
void putItems(lxw_workbook* book, const ItemTexts& itemTexts, const std::array<QString, 5>& factors,
              lxw_format* bold) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, texts::kItemsSheet.toUtf8().constData());
    worksheet_set_column(sheet, 0, 0, 8, nullptr);
    worksheet_set_column(sheet, 1, 1, 16, nullptr);
    worksheet_set_column(sheet, 2, 2, 10, nullptr);
    worksheet_set_column(sheet, 3, 3, 60, nullptr);
    putHeaders(sheet, {texts::kItemNumber, texts::kItemFactor, texts::kItemDirection, texts::kItemText},
               bold);
    for (int item = 1; item <= kItems; ++item) {
        const auto r = static_cast<lxw_row_t>(item);
        worksheet_write_number(sheet, r, 0, item, nullptr);
        const QString& factor = factors[static_cast<std::size_t>(profile::factorOfItem(item))];
        worksheet_write_string(sheet, r, 1, factor.toUtf8().constData(), nullptr);
        const QString& direction = ItemKey::isReversed(item) ? texts::kReversed : texts::kForward;
        worksheet_write_string(sheet, r, 2, direction.toUtf8().constData(), nullptr);
        if (!itemTexts[static_cast<std::size_t>(item)].isEmpty()) {
            worksheet_write_string(sheet, r, 3, itemTexts[static_cast<std::size_t>(item)].constData(),
                                   nullptr);
        }
    }
}

// Writes the workbook into the file open on fd. Returns 0 or the errno of
// what went wrong (EIO when the library gives none).
int writeXlsx(const ListTable& table, int fd, Progress& progress) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go out as written: long lists stay small
    // The library opens its output by name when it closes the workbook. The
    // partial file's own name, in a folder others may write to, could lead to
    // another account's file by then; this name reaches the partial file
    // alone. Its working files are unnamed files of the system's own.
    const QByteArray name = QFile::encodeName(platform::privateNameOf(fd));
    if (name.isEmpty()) return ENOENT;
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    if (!book) return errno ? errno : EIO;
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    if (!putExaminees(book, table, bold, progress)) {
        lxw_workbook_free(book); // nothing more is written: the file is dropped
        return ECANCELED;
    }
    putItems(book, table.items(), table.texts().factors, bold);
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (closed == LXW_NO_ERROR) return 0;
    return errno ? errno : EIO;
}

} // namespace


namespace {

Result failureOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
        return {Failure::FolderNotWritable, error};
    case ENOSPC:
    case platform::kOverQuota:
    case EFBIG:
        return {Failure::DiskFull, error};
    case EBUSY:
    case EEXIST:
    case EISDIR:
    case ETXTBSY:
        return {Failure::TargetBusy, error};
    default:
        return {Failure::WriteFailed, error};
    }
}

// Writes the partial file that fd is open on, and makes sure it is on disk.
// Touches nothing but the table (its own, until it returns), the item texts
// and its own file, so that it can run beside the window thread.
int writePartial(ListTable& table, Format format, int fd, Progress& progress) {
    table.sortSheets();
    int error = 0;
    switch (format) {
    case Format::Csv:
        error = writeCsv(table, fd, progress);
        break;
    case Format::Xlsx:
        error = writeXlsx(table, fd, progress);
        break;
    case Format::Sav:
        error = writeSav(table, fd, progress);
        break;
    }
    // Forced here, beside the window thread: the disk may take a while.
    if (error == 0) error = platform::forceToDisk(fd);
    return error;
}

// Runs the writing of the file beside the window thread, which meanwhile
// is told how far it is, so that the windows repaint and show the progress:
// the compression of an Excel file and the flush to disk are single long
// calls that no slicing can break up. Returns 0 or the errno of what went wrong.
int writeBeside(ListTable& table, Format format, int fd, const Going& going) {
    Progress progress;
    std::atomic<bool> finished{false};
    bool stopped = false;
    int error = 0;
    {
        std::jthread writer([&] {
            try {
                error = writePartial(table, format, fd, progress);
            } catch (...) {
                error = EIO; // nothing may cross back unseen: the file is dropped
            }
            finished.store(true);
        });
        // An exception from the window events must not leave the writer
        // running on what goes out of scope: it is stopped and waited for.
        const auto stopWriter = qScopeGuard([&] { progress.stop.store(true); });
        while (!finished.load()) {
            if (!going(progress.rows.load(std::memory_order_relaxed))) {
                stopped = true;
                progress.stop.store(true);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return stopped ? ECANCELED : error;
}

} // namespace

QStringList allFields() {
    QStringList out;
    for (const Field& f : kAllFields)
        out << QLatin1String(f.name);
    return out;
}

QStringList fields(const Options& options) {
    QStringList out;
    for (const Field& f : kAllFields) {
        if (options.names || !f.isName) out << QLatin1String(f.name);
    }
    return out;
}

QStringList headers(const Options& options, const ListTexts& texts) {
    QStringList out;
    for (const Column& c : chosenColumns(options, texts))
        out << c.caption;
    if (options.answers) {
        for (int item = 1; item <= kItems; ++item)
            out << texts::kItemColumn.arg(item);
    }
    return out;
}

QString partialPath(const QString& target) {
    return platform::PartialFile::partialPathOf(target);
}

QString ending(Format format) {
    switch (format) {
    case Format::Csv:
        return QStringLiteral(".csv");
    case Format::Xlsx:
        return QStringLiteral(".xlsx");
    case Format::Sav:
        break;
    }
    return QStringLiteral(".sav");
}

struct FrozenList::Table {
    ListTable list;
};

FrozenList::FrozenList(RowSnapshot rows, const Options& options, ListTexts texts)
    : table_(std::make_unique<Table>(Table{ListTable(std::move(rows), options, std::move(texts))})) {}

FrozenList::~FrozenList() = default;

bool FrozenList::read(const DataStore& store, const Going& going) {
    return table_->list.readSheets(store, going);
}

int FrozenList::count() const {
    return table_->list.count();
}

Result write(FrozenList& list, Format format, const QString& target, const Going& going) {
    // Records are private: the file is its owner's alone from the start. An
    // export killed midway onto this target left its partial file behind;
    // preparing clears it.
    platform::PartialFile partial(target);
    if (!partial.prepare()) return failureOf(partial.error());
    const int error = writeBeside(list.table().list, format, partial.descriptor(), going);
    if (error == ECANCELED) return {Failure::Cancelled};
    if (error) return failureOf(error);
    if (!partial.commit()) return failureOf(partial.error());
    return {};
}

QString failureText(const Result& result, const QString& target) {
    QString reason;
    switch (result.failure) {
    case Failure::None:
    case Failure::Cancelled:
        return QString();
    case Failure::FolderNotWritable:
        reason = texts::kFolderNotWritable;
        break;
    case Failure::DiskFull:
        reason = texts::kDiskFull;
        break;
    case Failure::TargetBusy:
        reason = texts::kTargetBusy;
        break;
    case Failure::WriteFailed:
        reason = texts::kWriteFailed;
        break;
    }
    // The system's own cause first, when it gave one, then what to do.
    if (result.error != 0) reason = platform::fileErrorText(result.error) + QLatin1Char('\n') + reason;
    return texts::kFailed + QLatin1Char('\n') + reason + QLatin1Char('\n') + texts::kNoPartialLeft +
           QStringLiteral("\n\u2068") + QDir::toNativeSeparators(target) + QStringLiteral("\u2069");
}

} // namespace pentarix::list_export
