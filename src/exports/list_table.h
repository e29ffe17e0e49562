#pragma once

// The list as the exports write it, shared by the writers of each format:
// the frozen rows, the answer sheets and the item texts, read once and then
// only read, so that a file may be written from them on another thread.
#include "data/data_store.h"
#include "data/sqlite.h"
#include "exports/list_files.h"
#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace pentarix::list_export::detail {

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

inline std::vector<Column> chosenColumns(const Options& options, const ListTexts& texts) {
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
inline std::string answerKey(const QString& code) {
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

inline ItemTexts itemTexts(const DataStore& store) {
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

// Writes the list as an SPSS data file into fd: 0, or the errno of what went
// wrong (ENOTSUP where the build has no SPSS writer).
int writeSav(const ListTable& table, int fd, Progress& progress);

} // namespace pentarix::list_export::detail
