#include "exports/list_files.h"

#include "data/data_store.h"
#include "data/sqlite.h"
#include "exports/exports_texts.h"
#include "figures/item_key.h"
#include "figures/profile_statistics.h"
#include "platform/durable_file.h"
#include "platform/file_errors.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <readstat.h>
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

constexpr int kItems = 50;

// A field of IDE, its width in a sheet and whether a sheet shows it as a
// number when it reads as one.
struct Field {
    const char* name;
    double width;
    bool number;
    bool isName;
};

constexpr std::array<Field, kFieldCount> kAllFields = {{
    {"Code", 12, false, false},
    {"FName", 16, false, true},
    {"LName", 20, false, true},
    {"Jens", 8, false, false},
    {"Sen", 6, true, false},
    {"Taahol", 8, false, false},
    {"Tahsil", 16, false, false},
    {"Group", 12, false, false},
    {"Date", 12, false, false},
    {"Time", 10, false, false},
    {"E", 10, true, false},
    {"A", 10, true, false},
    {"C", 10, true, false},
    {"ES", 10, true, false},
    {"O", 12, true, false},
}};

// A field chosen for a file, with its caption.
struct Column {
    Field field;
    QString caption;
};

std::vector<Column> chosenColumns(const Options& options, const ListTexts& texts) {
    std::vector<Column> chosen;
    for (std::size_t i = 0; i < kAllFields.size(); ++i) {
        if (options.names || !kAllFields[i].isName)
            chosen.push_back({kAllFields[i], texts.captions.value(static_cast<qsizetype>(i))});
    }
    return chosen;
}

// One cell to write: its text and whether its column holds numbers.
struct Value {
    QString text;
    bool number = false;
};

// A sheet is found by its code trimmed and in either letter case, as the
// file's uniqueness of codes compares them.
std::string answerKey(const QString& code) {
    return code.trimmed().toCaseFolded().toStdString();
}

// The stored item values of every answer sheet, packed end to end as UTF-8
// separated by U+001F and found by code: a long list stays small in memory
// and is freed at once.
class AnswerSheets {
public:
    // Reads every sheet in slices: events run between them, so a long read
    // does not freeze the windows. False when stopped.
    bool read(const DataStore& store, const Going& going) {
        std::string sqlText = "SELECT trim(Code)";
        for (int item = 1; item <= kItems; ++item)
            sqlText += ", " + sql::quoteIdentifier(std::to_string(item));
        sqlText += " FROM Answer";
        sql::Statement statement(store.connection(), sqlText);
        for (int read = 0; statement.step(); ++read) {
            const std::size_t at = packed_.size();
            for (int item = 1; item <= kItems; ++item) {
                if (item > 1) packed_ += '\x1f';
                packed_ += statement.columnText(item);
            }
            const std::string_view code = statement.columnText(0);
            entries_.push_back(
                {answerKey(QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()))), at,
                 packed_.size() - at});
            if (read % 64 == 0 && !going(0)) return false;
        }
        return true;
    }

    // Orders the sheets by code for find(). A million codes take a while:
    // done by the writer, beside the window thread.
    void sort() {
        // Codes are unique; were two alike, the later is found, as before.
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }

    // The sheet of a code; empty when it has none.
    QByteArray find(const QString& code) const {
        const std::string key = answerKey(code);
        auto it = std::upper_bound(entries_.begin(), entries_.end(), key,
                                   [](const std::string& k, const Entry& e) { return k < e.key; });
        if (it == entries_.begin() || (--it)->key != key) return QByteArray();
        return QByteArray::fromRawData(packed_.data() + it->at, static_cast<qsizetype>(it->size));
    }

private:
    struct Entry {
        std::string key;
        std::size_t at;
        std::size_t size;
    };
    std::string packed_;
    std::vector<Entry> entries_;
};

// The texts of the 50 items, by number.
using ItemTexts = std::array<QByteArray, kItems + 1>;

ItemTexts itemTexts(const DataStore& store) {
    ItemTexts texts;
    sql::Statement statement(store.connection(), "SELECT ID, QU FROM QU ORDER BY ID");
    while (statement.step()) {
        const std::int64_t id = statement.columnInt64(0);
        const std::string_view text = statement.columnText(1);
        if (id >= 1 && id <= kItems) {
            texts[static_cast<std::size_t>(id)] =
                QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        }
    }
    return texts;
}

// The rows of the list as frozen, and the answer sheets when asked. Read
// only once made, so that a file may be written from it on another thread.
class ListTable {
public:
    ListTable(RowSnapshot rows, const Options& options, ListTexts texts)
        : rows_(std::move(rows)), fields_(chosenColumns(options, texts)), answers_(options.answers),
          texts_(std::move(texts)) {
        for (const Column& f : fields_)
            columns_.push_back(rows_.columnIndex(QLatin1String(f.field.name)));
        codeColumn_ = rows_.columnIndex(QStringLiteral("Code"));
    }

    // False when stopped.
    bool readSheets(const DataStore& store, const Going& going) {
        items_ = itemTexts(store);
        return !answers_ || sheets_.read(store, going);
    }
    // Before the first answers(): on the writer's thread.
    void sortSheets() {
        if (answers_) sheets_.sort();
    }

    int count() const { return rows_.count(); }
    const std::vector<Column>& fields() const noexcept { return fields_; }
    bool withAnswers() const noexcept { return answers_; }
    const ItemTexts& items() const noexcept { return items_; }
    const ListTexts& texts() const noexcept { return texts_; }

    // The IDE fields of row r.
    void row(int r, std::vector<Value>& out) const {
        out.clear();
        for (std::size_t i = 0; i < fields_.size(); ++i)
            out.push_back({rows_.text(r, columns_[i]), fields_[i].field.number});
    }

    // The stored item values of row r, UTF-8 separated by U+001F; empty
    // when the examinee has no answer sheet.
    QByteArray answers(int r) const { return sheets_.find(rows_.text(r, codeColumn_)); }

private:
    RowSnapshot rows_;
    std::vector<Column> fields_;
    std::vector<int> columns_;
    int codeColumn_ = -1;
    bool answers_ = false;
    ListTexts texts_;
    ItemTexts items_;
    AnswerSheets sheets_;
};

// How far the writing of a file is, told across threads: the rows written,
// and whether the operator asked it to stop.
struct Progress {
    std::atomic<int> rows{0};
    std::atomic<bool> stop{false};
};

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

// Bytes to a descriptor through a buffer; the first error is kept.
class Output {
public:
    explicit Output(int fd) : fd_(fd) { buffer_.reserve(kChunk + 4096); }
    void put(const QByteArray& bytes) {
        buffer_ += bytes;
        if (buffer_.size() >= kChunk) flush();
    }
    void put(char c) { buffer_ += c; }
    bool flush() {
        if (error_ == 0)
            error_ = platform::writeAll(fd_, buffer_.constData(), static_cast<std::size_t>(buffer_.size()));
        buffer_.clear();
        return error_ == 0;
    }
    int error() const noexcept { return error_; }

private:
    static constexpr qsizetype kChunk = 1 << 20;
    int fd_;
    QByteArray buffer_;
    int error_ = 0;
};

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

// ---- SPSS

namespace {

// The short ASCII name of each field's variable and how it is measured:
// ages and scores are numbers on a scale, every other field stays the text
// the list shows, a category.
struct SavVariable {
    const char* name;
    readstat_measure_t measure;
};

constexpr std::array<SavVariable, kFieldCount> kSavVariables = {{
    {"code", READSTAT_MEASURE_NOMINAL},
    {"fname", READSTAT_MEASURE_NOMINAL},
    {"lname", READSTAT_MEASURE_NOMINAL},
    {"gender", READSTAT_MEASURE_NOMINAL},
    {"age", READSTAT_MEASURE_SCALE},
    {"marital", READSTAT_MEASURE_NOMINAL},
    {"educ", READSTAT_MEASURE_NOMINAL},
    {"grp", READSTAT_MEASURE_NOMINAL},
    {"regdate", READSTAT_MEASURE_NOMINAL},
    {"regtime", READSTAT_MEASURE_NOMINAL},
    {"extra", READSTAT_MEASURE_SCALE},
    {"agree", READSTAT_MEASURE_SCALE},
    {"consc", READSTAT_MEASURE_SCALE},
    {"emostab", READSTAT_MEASURE_SCALE},
    {"open", READSTAT_MEASURE_SCALE},
}};

const SavVariable& savVariableOf(const Field& field) {
    for (std::size_t i = 0; i < kAllFields.size(); ++i) {
        if (std::strcmp(kAllFields[i].name, field.name) == 0) return kSavVariables[i];
    }
    return kSavVariables[0];
}

// A file's labels hold at most 255 bytes; a longer one is cut between
// characters, never inside one.
QByteArray savLabel(const QString& text, qsizetype most = 255) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= most) return bytes;
    qsizetype end = most;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

// The item's label: its number, its keying and its text, so that a label
// cut short still says how the item is keyed.
QString itemLabel(int item, const QByteArray& text) {
    const QString& direction = ItemKey::isReversed(item) ? texts::kReversed : texts::kForward;
    return texts::kSavItemLabel.arg(texts::kItemColumn.arg(item), direction, QString::fromUtf8(text));
}

// An age or a score as the number it reads as; none for an empty or other text.
std::optional<double> numberIn(const QString& text) {
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n)) return std::nullopt;
    return n;
}

std::optional<double> numberIn(const QByteArray& bytes) {
    double n = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), n);
    if (error != std::errc() || end != bytes.constData() + bytes.size() || !std::isfinite(n)) {
        return bytes.isEmpty() ? std::nullopt : numberIn(QString::fromUtf8(bytes));
    }
    return n;
}

ssize_t putSavBytes(const void* bytes, size_t size, void* out) {
    auto* output = static_cast<Output*>(out);
    output->put(QByteArray::fromRawData(static_cast<const char*>(bytes), static_cast<qsizetype>(size)));
    return output->error() == 0 ? static_cast<ssize_t>(size) : -1;
}

// The widest text of each text column in bytes, so that the file's
// variables hold every value whole.
// The bytes of text in UTF-8, counted without making them.
int utf8Size(QStringView text) {
    int size = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair is four bytes, two for each half.
        size += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return size;
}

std::vector<int> textWidths(const ListTable& table) {
    std::vector<int> widths(table.fields().size(), 1);
    std::vector<Value> row;
    for (int r = 0; r < table.count(); ++r) {
        table.row(r, row);
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!row[i].number) widths[i] = std::max(widths[i], utf8Size(row[i].text));
        }
    }
    return widths;
}

// Writes the list as an SPSS data file into fd: one case per examinee, the
// labels in Persian (UTF-8, which the file names as its encoding), the
// items with their options as value labels and unanswered items missing.
int writeSav(const ListTable& table, int fd, Progress& progress) {
    Output out(fd);
    readstat_writer_t* writer = readstat_writer_init();
    if (!writer) return ENOMEM;
    const auto freeWriter = qScopeGuard([writer] { readstat_writer_free(writer); });
    readstat_set_data_writer(writer, putSavBytes);
    readstat_writer_set_compression(writer, READSTAT_COMPRESS_ROWS);
    readstat_writer_set_file_label(writer, savLabel(texts::kSavFileLabel, 64).constData());

    const std::vector<int> widths = textWidths(table);
    std::vector<readstat_variable_t*> variables;
    for (std::size_t i = 0; i < table.fields().size(); ++i) {
        const Column& column = table.fields()[i];
        const SavVariable& v = savVariableOf(column.field);
        readstat_variable_t* variable =
            column.field.number
                ? readstat_add_variable(writer, v.name, READSTAT_TYPE_DOUBLE, 0)
                : readstat_add_variable(writer, v.name, READSTAT_TYPE_STRING, static_cast<size_t>(widths[i]));
        readstat_variable_set_label(variable, savLabel(column.caption).constData());
        readstat_variable_set_measure(variable, v.measure);
        if (!column.field.number) readstat_variable_set_alignment(variable, READSTAT_ALIGNMENT_RIGHT);
        variables.push_back(variable);
    }
    std::array<readstat_variable_t*, kItems + 1> items{};
    if (table.withAnswers()) {
        // A stored value is keyed: on a reversed item the top option stores 5.
        const auto& options = table.texts().options;
        readstat_label_set_t* forward = readstat_add_label_set(writer, READSTAT_TYPE_DOUBLE, "forward");
        readstat_label_set_t* reversed = readstat_add_label_set(writer, READSTAT_TYPE_DOUBLE, "reversed");
        for (int value = 1; value <= ItemKey::kOptions; ++value) {
            const auto d = ItemKey::Direction::Forward;
            const auto r = ItemKey::Direction::Reversed;
            readstat_label_double_value(
                forward, value,
                savLabel(options[static_cast<std::size_t>(*ItemKey::optionOf(value, d) - 1)]).constData());
            readstat_label_double_value(
                reversed, value,
                savLabel(options[static_cast<std::size_t>(*ItemKey::optionOf(value, r) - 1)]).constData());
        }
        for (int item = 1; item <= kItems; ++item) {
            const QByteArray name = QByteArrayLiteral("q") + QByteArray::number(item).rightJustified(2, '0');
            readstat_variable_t* variable =
                readstat_add_variable(writer, name.constData(), READSTAT_TYPE_DOUBLE, 0);
            readstat_variable_set_label(
                variable,
                savLabel(itemLabel(item, table.items()[static_cast<std::size_t>(item)])).constData());
            readstat_variable_set_label_set(variable, ItemKey::isReversed(item) ? reversed : forward);
            readstat_variable_set_measure(variable, READSTAT_MEASURE_ORDINAL);
            readstat_variable_set_format(variable, "F1.0");
            items[static_cast<std::size_t>(item)] = variable;
        }
    }

    const auto failed = [&out](readstat_error_t e) {
        return e != READSTAT_OK ? (out.error() ? out.error() : EIO) : 0;
    };
    if (const int e = failed(readstat_begin_writing_sav(writer, &out, table.count()))) return e;
    std::vector<Value> row;
    for (int r = 0; r < table.count(); ++r) {
        if (progress.stop.load(std::memory_order_relaxed)) return ECANCELED;
        progress.rows.store(r, std::memory_order_relaxed);
        if (const int e = failed(readstat_begin_row(writer))) return e;
        table.row(r, row);
        for (std::size_t i = 0; i < row.size(); ++i) {
            readstat_error_t e = READSTAT_OK;
            if (!row[i].number) {
                e = readstat_insert_string_value(writer, variables[i], row[i].text.toUtf8().constData());
            } else if (const std::optional<double> n = numberIn(row[i].text)) {
                e = readstat_insert_double_value(writer, variables[i], *n);
            } else {
                e = readstat_insert_missing_value(writer, variables[i]);
            }
            if (const int error = failed(e)) return error;
        }
        if (table.withAnswers()) {
            const QByteArray packed = table.answers(r);
            // The values are read where they lie, one after the other.
            qsizetype at = packed.isEmpty() ? packed.size() + 1 : 0;
            for (int item = 1; item <= kItems; ++item) {
                readstat_variable_t* variable = items[static_cast<std::size_t>(item)];
                std::optional<double> n;
                if (at <= packed.size()) {
                    qsizetype end = packed.indexOf('\x1f', at);
                    if (end < 0) end = packed.size();
                    n = numberIn(QByteArray::fromRawData(packed.constData() + at, end - at));
                    at = end + 1;
                }
                const readstat_error_t e = n ? readstat_insert_double_value(writer, variable, *n)
                                             : readstat_insert_missing_value(writer, variable);
                if (const int error = failed(e)) return error;
            }
        }
        if (const int e = failed(readstat_end_row(writer))) return e;
    }
    if (const int e = failed(readstat_end_writing(writer))) return e;
    out.flush();
    return out.error();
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
