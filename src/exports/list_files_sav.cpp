// The list as an SPSS data file, written with ReadStat.
#include "exports/exports_texts.h"
#include "exports/list_table.h"
#include "figures/item_key.h"

#include <QScopeGuard>

#include <readstat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace pentarix::list_export::detail {

namespace texts = export_texts;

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
    // Ages and scores are a few Latin digits: read at once, the rest parsed.
    if (!text.isEmpty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        int n = 0;
        for (const QChar c : text) n = n * 10 + (c.unicode() - u'0');
        return n;
    }
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n)) return std::nullopt;
    return n;
}

std::optional<double> numberIn(const QByteArray& bytes) {
    // Nearly every stored answer is one digit: read at once, the rest parsed.
    if (bytes.size() == 1 && bytes[0] >= '0' && bytes[0] <= '9') return bytes[0] - '0';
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

} // namespace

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

} // namespace pentarix::list_export::detail
