/*
 * Keeps running sums over the clinic's `IDE` and `Answer` tables: norm groups built from scored
 * examinees, and sums of complete answer sheets. `Columns` looks up the needed column positions by
 * name once, and its `memberOf` and `sheetOf` turn one row into what the sums take, or into
 * nothing. `fresh` takes both tables' rows at their current versions, and `rebuild` adds every
 * row. `update` compares the store's versions with those last seen; when either has moved,
 * `follow` goes through only the rows the old and new copies do not share, removing the old ones
 * and adding the new. `examinee` reads from the copies held, never from the store.
 */
#include "scoring/clinic_figures.h"

#include "data/data_error.h"
#include "data/data_store.h"
#include "data/table_rows.h"

#include <charconv>

namespace pentarix::profile {

namespace {

// The order fixes the factor indexes: `scores[f]` and `Scores[f]` belong to the field named here
// at `f`.
const char* const kScoreFields[kFactors] = {"E", "A", "C", "ES", "O"};

// The match ignores case, so "code" finds `Code`. A missing field throws, so a table lacking any
// needed column makes building `Columns`, and so `fresh`, fail.
int columnOf(const DataStore::Table& table, const QString& name) {
    for (int c = 0; c < table.width(); ++c) {
        if (table.columns[static_cast<std::size_t>(c)].name.compare(name, Qt::CaseInsensitive) == 0) return c;
    }
    throw DataError(DataError::Kind::Unusable,
                    QStringLiteral("فیلد \u2066%1\u2069 در جدول \u2066%2\u2069 نیست.").arg(name, table.name));
}

// Only blanks and tabs are stripped; other whitespace stays and makes a text number fail.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A whole number as the file holds it: an integer, a real without a
// fraction, or the digits of one in text.
std::optional<int> wholeNumber(const Cell& cell) {
    // Integers are kept only within ±1,000,000 so they fit an int. A real counts only when it
    // equals its truncation: 25.0 gives 25, and 25.5 gives none. Text such as " 42 " gives 42 once
    // trimmed; "42a" fails because parsing stops before the end, and empty text is rejected. Null
    // gives none.
    switch (cell.kind) {
    case Cell::Kind::Integer:
        if (cell.integer < -1000000 || cell.integer > 1000000) return std::nullopt;
        return static_cast<int>(cell.integer);
    case Cell::Kind::Real:
        if (cell.real != static_cast<double>(static_cast<int>(cell.real))) return std::nullopt;
        return static_cast<int>(cell.real);
    case Cell::Kind::Text: {
        const std::string_view text = trimmed(cell.text);
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return value;
    }
    case Cell::Kind::Null: break;
    }
    return std::nullopt;
}

// An answer as stored: "1" .. "5"; 0 for anything else.
int answerValue(const Cell& cell) {
    // Text must be exactly one character, with no trimming: "3" gives 3, while " 3" or "03" give
    // 0. Integer 4 or real 4.0 give 4 through `wholeNumber`.
    if (cell.kind == Cell::Kind::Text) {
        return cell.text.size() == 1 && cell.text[0] >= '1' && cell.text[0] <= '5' ? cell.text[0] - '0' : 0;
    }
    const std::optional<int> v = wholeNumber(cell);
    return v && *v >= 1 && *v <= 5 ? *v : 0;
}

// Codes compare as the store compares them: Latin letters in any case.
bool sameCode(std::string_view a, std::string_view b) {
    // Only ASCII A–Z are folded. Bytes of any other letter, such as multi-byte UTF-8, must match
    // exactly, so "ab12" equals "AB12".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

QString textOf(const Cell& cell) { return cell.toString(); }

} // namespace

// Built once in `fresh` and shared through a const `shared_ptr`. `items[i]` is the `Answer` column
// named `i + 1`, so item 0 is column "1".
struct ClinicFigures::Columns {
    int code, gender, age, group, date;
    std::array<int, kFactors> scores;
    int answerCode;
    std::array<int, kItems> items;

    Columns(const DataStore::Table& ide, const DataStore::Table& answer)
        : code(columnOf(ide, QStringLiteral("Code"))), gender(columnOf(ide, QStringLiteral("Jens"))),
          age(columnOf(ide, QStringLiteral("Sen"))), group(columnOf(ide, QStringLiteral("Group"))),
          date(columnOf(ide, QStringLiteral("Date"))), scores{}, answerCode(columnOf(answer, QStringLiteral("Code"))),
          items{} {
        for (int f = 0; f < kFactors; ++f) {
            scores[static_cast<std::size_t>(f)] = columnOf(ide, QLatin1String(kScoreFields[f]));
        }
        for (int i = 0; i < kItems; ++i) items[static_cast<std::size_t>(i)] = columnOf(answer, QString::number(i + 1));
    }

    // Any score that is not whole makes the whole result none. No range is checked here, so
    // `examinee` reports stored scores outside 10 .. 50 as well.
    std::optional<Scores> scoresOf(const TableRows& rows, int row) const {
        Scores s{};
        for (int f = 0; f < kFactors; ++f) {
            const std::optional<int> v = wholeNumber(rows.cell(row, scores[static_cast<std::size_t>(f)]));
            if (!v) return std::nullopt;
            s[static_cast<std::size_t>(f)] = *v;
        }
        return s;
    }
    // A scored examinee: all five scores whole numbers of 10 .. 50, as a
    // scoring stores them.
    std::optional<Member> memberOf(const TableRows& rows, int row) const {
        const std::optional<Scores> s = scoresOf(rows, row);
        if (!s) return std::nullopt;
        for (const int v : *s) {
            if (v < kLowestScore || v > kHighestScore) return std::nullopt;
        }
        Member m;
        // Gender and date are trimmed, while the age text goes to `ageBandOf` as stored.
        m.gender = textOf(rows.cell(row, gender)).trimmed();
        m.band = ageBandOf(textOf(rows.cell(row, age)));
        m.date = textOf(rows.cell(row, date)).trimmed();
        m.scores = *s;
        return m;
    }
    // A single answer outside 1 .. 5 or left empty rejects the whole sheet, so partial sheets
    // never reach the sums.
    std::optional<AnswerSheet> sheetOf(const TableRows& rows, int row) const {
        AnswerSheet sheet{};
        for (int i = 0; i < kItems; ++i) {
            const int v = answerValue(rows.cell(row, items[static_cast<std::size_t>(i)]));
            if (v == 0) return std::nullopt;
            sheet[static_cast<std::size_t>(i)] = v;
        }
        return sheet;
    }
};

// The first call finds `store_` empty, so `update` builds everything through `fresh`. Later calls
// refresh the same object, so a reference kept from an earlier call sees the new figures.
const ClinicFigures& ClinicFigures::current(DataStore& store) {
    // Never destroyed: it may hold the last copies of the tables' rows at
    // the application's end, which need nothing but memory.
    static ClinicFigures* figures = new ClinicFigures();
    figures->update(store);
    return *figures;
}

ClinicFigures ClinicFigures::fresh(DataStore& store) {
    ClinicFigures figures;
    // Held weakly: `update` starts afresh when this no longer locks to the very store it is given.
    figures.store_ = DataStore::of(store.path());
    const DataStore::Table& ide = store.table(QStringLiteral("IDE"));
    const DataStore::Table& answer = store.table(QStringLiteral("Answer"));
    figures.columns_ = std::make_shared<const Columns>(ide, answer);
    // Each version is read first and the rows are asked for at that version, so the version
    // recorded is the one the held rows belong to.
    figures.ideVersion_ = store.version(ide);
    figures.answerVersion_ = store.version(answer);
    figures.ide_ = store.rows(ide, figures.ideVersion_);
    figures.answer_ = store.rows(answer, figures.answerVersion_);
    figures.rebuild();
    return figures;
}

void ClinicFigures::update(DataStore& store) {
    const std::shared_ptr<DataStore> held = store_.lock();
    // Start over on a different or ended store, or when no rows are held yet.
    if (held.get() != &store || !ide_ || !answer_) {
        *this = fresh(store);
        return;
    }
    const DataStore::Table& ide = store.table(QStringLiteral("IDE"));
    const DataStore::Table& answer = store.table(QStringLiteral("Answer"));
    std::uint64_t ideVersion = store.version(ide);
    std::uint64_t answerVersion = store.version(answer);
    // Nothing changed: no rows are gone through, and `rowsVisited` reports 0.
    if (ideVersion == ideVersion_ && answerVersion == answerVersion_) {
        rowsVisited_ = 0;
        return;
    }
    const auto ideRows = store.rows(ide, ideVersion);
    const auto answerRows = store.rows(answer, answerVersion);
    follow(ideRows, answerRows);
    ideVersion_ = ideVersion;
    answerVersion_ = answerVersion;
}

// Counts every row, whether or not it qualifies. For example, 100 `IDE` rows and 80 `Answer` rows
// give 180.
void ClinicFigures::rebuild() {
    sheets_ = SheetSums();
    norms_ = NormGroups();
    const Columns& c = *columns_;
    for (int row = 0; row < ide_->size(); ++row) {
        if (const std::optional<Member> m = c.memberOf(*ide_, row)) norms_.add(*m);
    }
    for (int row = 0; row < answer_->size(); ++row) {
        if (const std::optional<AnswerSheet> s = c.sheetOf(*answer_, row)) sheets_.add(*s);
    }
    rowsVisited_ = ide_->size() + answer_->size();
}

// `unshared` calls back for the rows of the chunks the two copies do not share, with `gone` set
// for rows of the old copy. Because `memberOf` and `sheetOf` give the same result for the same row
// content, each removal takes back exactly what an earlier add put in.
void ClinicFigures::follow(const std::shared_ptr<const TableRows>& ide, const std::shared_ptr<const TableRows>& answer) {
    const Columns& c = *columns_;
    rowsVisited_ = 0;
    TableRows::unshared(*ide_, *ide, [&](const TableRows& rows, int row, bool gone) {
        ++rowsVisited_;
        if (const std::optional<Member> m = c.memberOf(rows, row)) gone ? norms_.remove(*m) : norms_.add(*m);
    });
    TableRows::unshared(*answer_, *answer, [&](const TableRows& rows, int row, bool gone) {
        ++rowsVisited_;
        if (const std::optional<AnswerSheet> s = c.sheetOf(rows, row)) gone ? sheets_.remove(*s) : sheets_.add(*s);
    });
    // The new copies become the base only after both walks, so the next `follow` compares against
    // them.
    ide_ = ide;
    answer_ = answer;
}

// `IDE` is matched on the code untrimmed, and `Answer` on the code trimmed. Text cells are
// compared with `sameCode`, other kinds by their string form exactly. The first matching row wins
// in each table.
std::optional<StoredExaminee> ClinicFigures::examinee(const QString& code) const {
    if (!ide_ || !answer_) return std::nullopt;
    const Columns& c = *columns_;
    const QByteArray asTyped = code.toUtf8();
    const std::string_view wanted(asTyped.constData(), static_cast<std::size_t>(asTyped.size()));
    int found = -1;
    for (int row = 0; row < ide_->size() && found < 0; ++row) {
        const Cell cell = ide_->cell(row, c.code);
        if (cell.kind == Cell::Kind::Text ? sameCode(cell.text, wanted) : cell.toString() == code) found = row;
    }
    if (found < 0) return std::nullopt;
    StoredExaminee e;
    e.code = code;
    e.group = textOf(ide_->cell(found, c.group));
    e.gender = textOf(ide_->cell(found, c.gender));
    e.age = textOf(ide_->cell(found, c.age));
    e.date = textOf(ide_->cell(found, c.date));
    e.scores = c.scoresOf(*ide_, found);
    // `counted` holds only for a qualifying member with a non-empty gender. Otherwise the member
    // is still filled from the row's own fields, so the caller has gender, band and date to show.
    if (const std::optional<Member> m = c.memberOf(*ide_, found)) {
        e.member = *m;
        e.counted = !m->gender.isEmpty();
    } else {
        e.member.gender = e.gender.trimmed();
        e.member.band = ageBandOf(e.age);
        e.member.date = e.date.trimmed();
    }
    const QByteArray stripped = code.trimmed().toUtf8();
    const std::string_view sheetCode(stripped.constData(), static_cast<std::size_t>(stripped.size()));
    // The search stops at the first matching row even when its sheet is incomplete, leaving
    // `sheet` empty.
    for (int row = 0; row < answer_->size(); ++row) {
        const Cell cell = answer_->cell(row, c.answerCode);
        if (cell.kind == Cell::Kind::Text ? sameCode(cell.text, sheetCode) : cell.toString() == code.trimmed()) {
            e.sheet = c.sheetOf(*answer_, row);
            break;
        }
    }
    return e;
}

} // namespace pentarix::profile
