/*
 * Keeps a window's view of one table: a pinned version of the table's rows read lazily (first only
 * its count and first row, then slices, filter matches or all rows), overlaid with the rows this
 * view edited, added or deleted, narrowed by a filter and walked by a current row. visible_ ties
 * these together: each entry is either an index into base_ or the bitwise complement of an index
 * into own_, and ownAt and cellAt decode it; before rows are read, positions past the head's count
 * are the added rows in order. An edit copies a row into own_ and marks its dirty columns; Update
 * turns each pending own row into a RowChange written through the store, enlisting a copy of the
 * view's state first so a rolled-back transaction can restore it. Moves, filters, additions,
 * deletions and field edits are passed to the registered listeners.
 */
#include "data/record_view.h"
#include "data/left_to_right.h"

#include "data/data_error.h"
#include "data/letter_forms.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace pentarix {

namespace {

// Shifts only 'A' to 'Z'; every other byte, including each byte of a multi-byte UTF-8 letter, is
// returned unchanged, so Persian text still compares exactly.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Letter case of ASCII letters is ignored, exactly as the store's NOCASE
// collation on Code ignores it, so a filter finds what uniqueness forbids.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Folding never changes a length, so differing byte lengths can never be equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

struct ParsedFilter {
    QString field;
    QString value;
};

// Splits at the first "='"; the field must be non-empty and the text must end with an apostrophe
// that has room after the opening one. For "Code='ab'" equals is 4, the field is "Code" and the
// value mid(6, 2) is "ab". "Code=''" gives an empty value, while "Code='" (size 6 < 7) and "='x'"
// (equals 0) are refused. Apostrophes inside the value are kept.
ParsedFilter parseFilter(const QString& text) {
    const qsizetype equals = text.indexOf(QStringLiteral("='"));
    if (equals <= 0 || text.size() < equals + 3 || !text.endsWith(QLatin1Char('\''))) {
        throw DataError(DataError::Kind::BadFilter, QStringLiteral("شرط جستجو نادرست است: \u2068%1\u2069").arg(text));
    }
    return {text.left(equals).trimmed(), text.mid(equals + 2, text.size() - equals - 3)};
}

DataError noCurrentRow() { return DataError(DataError::Kind::NoCurrentRow, QStringLiteral("رکورد جاری وجود ندارد.")); }

// Text written into a numeric field becomes a number when it is stored; the
// store refuses what does not read as one.
OwnedCell storedForm(const OwnedCell& cell, const DataStore::Column& column) {
    // Only text bound for a numeric column is converted; other cells pass through. Blank or
    // all-space text becomes a default-constructed cell. Integer reading is tried before real, so
    // "12" stores Integer 12, " 1.5 " Real 1.5, "1e3" Real 1000, and "abc" throws NotNumber naming
    // the column.
    if (cell.kind != Cell::Kind::Text || column.kind != DataStore::ColumnKind::Numeric) return cell;
    const QString trimmed = QString::fromStdString(cell.text).trimmed();
    OwnedCell stored;
    bool ok = false;
    if (trimmed.isEmpty()) return stored;
    if (const qlonglong integer = trimmed.toLongLong(&ok); ok) {
        stored.kind = Cell::Kind::Integer;
        stored.integer = integer;
    } else if (const double real = trimmed.toDouble(&ok); ok) {
        stored.kind = Cell::Kind::Real;
        stored.real = real;
    } else {
        throw DataError(DataError::Kind::NotNumber,
                        QStringLiteral("مقدار فیلد %1 باید عدد باشد: \u2068%2\u2069").arg(leftToRight(column.name), trimmed));
    }
    return stored;
}

} // namespace

RecordView::RecordView(const QString& databasePath, const QString& table)
    : store_(DataStore::of(databasePath)), table_(&store_->table(table)) {
    // The attach is made before pinHead; if pinHead throws, no destructor runs for a half-built
    // object, so the attach is undone here before the exception goes on.
    store_->attach(this);
    try {
        pinHead();
    } catch (...) {
        store_->detach(this);
        throw;
    }
}

RecordView::~RecordView() {
    unpin();
    store_->detach(this);
    // The list is copied and cleared before anyone is told, so a listener that calls
    // removeListener from viewClosing finds nothing to remove, and each listener registered at
    // that moment hears exactly once.
    const auto listeners = listeners_;
    listeners_.clear();
    for (ViewListener* listener : listeners) listener->viewClosing(*this);
}

void RecordView::close() {
    // Empties every row the view held and releases the version pin; with open_ false every later
    // call that checks requireOpen throws Storage. The filter text and the listeners are kept.
    unpin();
    store_->detach(this);
    open_ = false;
    base_.reset();
    partial_ = false;
    own_.clear();
    visible_.clear();
    head_ = {};
    current_ = -1;
    // The window is going away: its controls are not told.
}

void RecordView::requireOpen() const {
    if (!open_) throw DataError(DataError::Kind::Storage, QStringLiteral("نما بسته است."));
}

// The table as it is now, known by its count and first row until a window
// needs more.
void RecordView::pinHead() {
    // The version and head are fetched before the old pin is released, so if either call throws
    // the view keeps its former rows and pin unchanged.
    const std::uint64_t version = store_->version(*table_);
    DataStore::Head head = store_->head(*table_, version);
    unpin();
    version_ = version;
    head_ = std::move(head);
    base_.reset();
    arriving_.reset();
    partial_ = false;
    visible_.clear();
    // While only the count and first row are held the version stays pinned in the store;
    // ensureRows and a finished slice read release it once base_ holds all rows. own_ is kept
    // here; Refresh clears it itself.
    store_->pin(*table_, version_);
    pinned_ = true;
    current_ = head_.count > 0 ? 0 : -1;
}

void RecordView::unpin() const {
    // pinned_ is cleared before the store call, so a second unpin, even after one that threw,
    // never releases the version again. The method is const because ensureRows releases the pin,
    // which is why pinned_ is mutable.
    if (!pinned_) return;
    pinned_ = false;
    store_->unpin(*table_, version_);
}

bool RecordView::readRowsSlice(int rows) {
    if (base_ && !partial_) return true;
    requireOpen();
    // A partial base_, rows of the view's own or a filter need all rows at once, so the slice path
    // is skipped and true is returned since the rows are then whole.
    if (base_ || !own_.empty() || !filter_.isEmpty()) {
        ensureRows();
        return true;
    }
    bool complete = false;
    auto read = store_->readSlice(*table_, version_, rows, complete);
    if (!read) {
        // The table moved on since the view's version: read as of it, whole.
        arriving_.reset();
        ensureRows();
        return true;
    }
    // The rows so far are kept in arriving_ and shown in place of the head while nothing else is
    // read.
    if (!complete) {
        arriving_ = std::move(read);
        return false;
    }
    // A complete read becomes base_ just as ensureRows would make it, and the pin goes since the
    // rows are now held.
    arriving_.reset();
    unpin();
    base_ = std::move(read);
    partial_ = false;
    rebuildVisible(nullptr, 0);
    return true;
}

int RecordView::rowsAtHand() const noexcept {
    // Before any read only the head's first row is at hand: a 500-row table gives 1, an empty one
    // 0; while a slice read is shown, the rows arrived so far, capped at the head's count.
    if (base_ && !partial_) return RecordCount();
    if (showsArriving()) return std::min(arriving_->size(), head_.count);
    return base_ ? RecordCount() : std::min(head_.count, 1);
}

void RecordView::ensureRows() const {
    if (base_ && !partial_) return;
    requireOpen();
    std::uint64_t version = version_;
    // version_ is passed by reference and read back, so the view takes whatever version the store
    // leaves for the rows it returns.
    auto rows = store_->rows(*table_, version);
    unpin();
    version_ = version;
    base_ = std::move(rows);
    partial_ = false;
    // The same rows as before, now among all the others.
    if (filter_.isEmpty()) {
        rebuildVisible(nullptr, 0);
    } else {
        applyFilter(filter_);
    }
}

// The rows shown: the table's, each replaced by this view's own copy where
// it has one and left out where this view removed it, then the rows added
// through this view; with a filter, those that match it.
void RecordView::rebuildVisible(const std::function<bool(const Cell&)>* match, int column) const {
    visible_.clear();
    // Maps the rowid of each stored own row (an edited copy, a deletion mark, or an added row
    // already in the file) to its index in own_; unstored added rows are left out and placed at
    // the end.
    std::unordered_map<std::int64_t, int> byRowid;
    for (std::size_t i = 0; i < own_.size(); ++i) {
        if (own_[i].stored) byRowid.emplace(own_[i].rowid, static_cast<int>(i));
    }
    // placed marks own rows that took a table row's place, so the final loop does not show them
    // twice.
    std::vector<bool> placed(own_.size(), false);
    const int size = base_->size();
    // With no filter and no stored own row, every table row shows in order: a 3-row base gives
    // visible_ {0, 1, 2}.
    if (!match && byRowid.empty()) {
        visible_.resize(static_cast<std::size_t>(size));
        std::iota(visible_.begin(), visible_.end(), 0);
    } else {
        visible_.reserve(static_cast<std::size_t>(size) + own_.size());
        for (int row = 0; row < size; ++row) {
            if (!byRowid.empty()) {
                if (const auto it = byRowid.find(base_->rowid(row)); it != byRowid.end()) {
                    const OwnRow& own = own_[static_cast<std::size_t>(it->second)];
                    placed[static_cast<std::size_t>(it->second)] = true;
                    // A deletion mark hides the row; an own copy is tested against the filter with
                    // its shown cells, edits included, not the table's.
                    if (!own.deleted && (!match || (*match)(own.cells[static_cast<std::size_t>(column)].view()))) {
                        // The complement encodes the own row as a negative entry: own row 0 gives
                        // -1, own row 2 gives -3.
                        visible_.push_back(~it->second);
                    }
                    continue;
                }
            }
            if (!match || (*match)(base_->cell(row, column))) visible_.push_back(row);
        }
    }
    for (std::size_t i = 0; i < own_.size(); ++i) {
        const OwnRow& own = own_[i];
        if (placed[i] || own.deleted || !own.added) continue;
        // A row being added stays in view until it is stored or dropped.
        if (!own.stored || !match || (*match)(own.cells[static_cast<std::size_t>(column)].view())) {
            visible_.push_back(~static_cast<int>(i));
        }
    }
}

int RecordView::addedCount() const {
    // Rows deleted after being added are not counted; RecordCount adds this to the head's count
    // before rows are read.
    return static_cast<int>(std::count_if(own_.begin(), own_.end(), [](const OwnRow& r) { return r.added && !r.deleted; }));
}

int RecordView::RecordCount() const noexcept {
    // Before a read, a 10-row table after one AddNew counts 11.
    return base_ ? static_cast<int>(visible_.size()) : head_.count + addedCount();
}

int RecordView::ownAt(int visibleRow) const {
    // While slice rows are shown own_ is empty, so an arrived row is never an own row.
    if (showsArriving() && visibleRow < arriving_->size()) return -1;
    // Asking for any row of an unread table past its first forces a full read, after which
    // visible_ answers.
    if (!base_ && visibleRow > 0 && visibleRow < head_.count) ensureRows();
    if (base_) {
        const int entry = visible_[static_cast<std::size_t>(visibleRow)];
        return entry < 0 ? ~entry : -1;
    }
    // Before a read, row 0 is the head's first row, shown through an own copy only if this view
    // edited it.
    if (visibleRow == 0 && head_.count > 0) {
        for (std::size_t i = 0; i < own_.size(); ++i) {
            if (!own_[i].added && !own_[i].deleted && own_[i].rowid == head_.first->rowid) return static_cast<int>(i);
        }
        return -1;
    }
    // Rows past the table's count are the added rows in order: with a 1-row table, visibleRow 2
    // gives k = 1, the second added row still present.
    int k = visibleRow - head_.count;
    for (std::size_t i = 0; i < own_.size(); ++i) {
        if (own_[i].added && !own_[i].deleted && k-- == 0) return static_cast<int>(i);
    }
    return -1;
}

Cell RecordView::cellAt(int visibleRow, int column) const {
    // ownAt may read the rows first, so base_ is tested after it. An own copy wins over
    // everything, then the read rows, then arrived slice rows, and last the head's first row.
    const int own = ownAt(visibleRow);
    if (own >= 0) return own_[static_cast<std::size_t>(own)].cells[static_cast<std::size_t>(column)].view();
    if (base_) return base_->cell(visible_[static_cast<std::size_t>(visibleRow)], column);
    if (showsArriving() && visibleRow < arriving_->size()) return arriving_->cell(visibleRow, column);
    return head_.first->cells[static_cast<std::size_t>(column)].view();
}

RecordView::OwnRow& RecordView::ownCurrent() {
    // The first edit of a table row copies it into own_ as stored, unedited and not added, with
    // shown and stored cells both from the table; before a read the copy comes from the head's
    // first row and ownAt finds it again by rowid. With rows read, the row's visible entry is
    // repointed to the new own index. The returned reference may be invalidated by any later
    // growth of own_.
    const int own = ownAt(current_);
    if (own >= 0) return own_[static_cast<std::size_t>(own)];
    const RowCopy copy = base_ ? base_->copy(visible_[static_cast<std::size_t>(current_)]) : *head_.first;
    own_.push_back(OwnRow{copy.rowid, false, true, false, 0, copy.cells, copy.cells});
    if (base_) visible_[static_cast<std::size_t>(current_)] = ~static_cast<int>(own_.size() - 1);
    return own_.back();
}

void RecordView::dropOwn(std::size_t own) {
    // The caller must already have taken this row's entry out of visible_. Entries for later own
    // rows move down one: dropping 1 turns ~2 (-3) into ~1 (-2), while ~0 stays.
    own_.erase(own_.begin() + static_cast<std::ptrdiff_t>(own));
    const int gone = static_cast<int>(own);
    for (int& entry : visible_) {
        if (entry < 0 && ~entry > gone) entry = ~(~entry - 1);
    }
}

int RecordView::columnIndex(const QString& field) const {
    for (std::size_t i = 0; i < table_->columns.size(); ++i) {
        // Qt::CaseInsensitive folds Unicode case, not only ASCII; the first matching column wins.
        if (table_->columns[i].name.compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

int RecordView::requireColumn(const QString& field) const {
    const int column = columnIndex(field);
    if (column < 0) {
        throw DataError(DataError::Kind::UnknownField,
                        QStringLiteral("فیلد \u2068%1\u2069 در جدول %2 نیست.").arg(field, leftToRight(table_->name)));
    }
    return column;
}

void RecordView::Refresh() {
    // The view moves to the table as it is now, dropping unsaved edits, added rows and deletion
    // marks along with the filter; the current row goes back to the first row, or none for an
    // empty table.
    requireOpen();
    // Pending changes go with the rows they were made on.
    pinHead();
    own_.clear();
    filter_.clear();
    notifyMoved();
}

void RecordView::Filter(const QString& filterText) {
    requireOpen();
    if (filterText.trimmed().isEmpty()) {
        // The rows are read while filter_ still holds the old filter; a base_ of filter matches
        // alone is then replaced by all rows before the unfiltered rebuild.
        ensureRows();
        filter_.clear();
        rebuildVisible(nullptr, 0);
    } else {
        // A malformed text throws BadFilter and an unknown field UnknownField before anything
        // changes, so the view and its filter stay as they were.
        const ParsedFilter parsed = parseFilter(filterText);
        const int column = requireColumn(parsed.field);
        // A view that has not read its table asks the file for the matching
        // rows alone: as they are now when the view shows the table as it is
        // now, else with this process's changes since its version taken back.
        const QByteArray wanted = parsed.value.toUtf8();
        const std::string_view wantedBytes(wanted.constData(), static_cast<std::size_t>(wanted.size()));
        // The test refers to locals of this call and is used only during it.
        const std::function<bool(const Cell&)> matches = [&](const Cell& cell) {
            switch (cell.kind) {
            case Cell::Kind::Text: return equalsIgnoringAsciiCase(cell.text, wantedBytes);
            case Cell::Kind::Null: return wantedBytes.empty();
            default: return cell.toString() == parsed.value;
            }
        };
        std::shared_ptr<const TableRows> matching;
        // Only text columns are looked up in the store, and only while the rows are not wholly
        // read; for other columns, or when the store returns null, all rows are read and filtered
        // here.
        if ((!base_ || partial_) && columnKind(column) == ColumnKind::Text) {
            matching = store_->version(*table_) == version_
                           ? store_->matching(*table_, column, parsed.value)
                           : store_->matchingAt(*table_, column, parsed.value, version_, matches);
        }
        if (matching) {
            // The view's own copies of rows of the table stand in their
            // places (held by an empty row), shown when they match.
            const std::vector<OwnedCell> place(static_cast<std::size_t>(columnCount()));
            for (const OwnRow& own : own_) {
                if (!own.added) matching = matching->with(RowChange{RowChange::Kind::Insert, own.rowid, {}, place});
            }
            base_ = std::move(matching);
            partial_ = true;
            // With no own rows every row the store returned already matches, so no test is needed.
            if (own_.empty()) {
                rebuildVisible(nullptr, 0);
            } else {
                rebuildVisible(&matches, column);
            }
        } else {
            ensureRows();
            applyFilter(filterText);
        }
        // Stored only once the rows were built, so a call that throws keeps the previous filter
        // text.
        filter_ = filterText;
    }
    // Any filter change moves the current row to the first visible row, or to none when nothing
    // matches.
    current_ = visible_.empty() ? -1 : 0;
    notifyMoved();
}

void RecordView::applyFilter(const QString& filterText) const {
    const ParsedFilter parsed = parseFilter(filterText);
    const int column = requireColumn(parsed.field);
    bool numericValue = false;
    const double number = parsed.value.trimmed().toDouble(&numericValue);
    // The value compares as a number only if the column is numeric and the value reads as one:
    // "Score='7'" then matches Integer 7, Real 7.0 and text " 7 ", never an empty field, while
    // "Score='x'" falls back to the text comparison.
    const bool numeric = columnKind(column) == ColumnKind::Numeric && numericValue;
    const QByteArray wanted = parsed.value.toUtf8();
    const std::string_view wantedBytes(wanted.constData(), static_cast<std::size_t>(wanted.size()));
    // Columns marked comparesAsName take precedence over the numeric test: both sides are folded
    // by letter_forms, so ك and ک match, and an empty field folds to empty and matches an empty
    // value.
    const bool name = table_->columns[static_cast<std::size_t>(column)].comparesAsName;
    const std::string wantedName = name ? letter_forms::folded(wantedBytes) : std::string();
    std::string cellName; // reused for every row
    const std::function<bool(const Cell&)> match = [&](const Cell& cell) {
        if (name) {
            switch (cell.kind) {
            case Cell::Kind::Text:
                letter_forms::foldInto(cell.text, cellName);
                break;
            case Cell::Kind::Null:
                cellName.clear();
                break;
            default:
                letter_forms::foldInto(cell.toString().toStdString(), cellName);
                break;
            }
            return cellName == wantedName;
        }
        if (numeric) {
            switch (cell.kind) {
            case Cell::Kind::Integer: return static_cast<double>(cell.integer) == number;
            case Cell::Kind::Real: return cell.real == number;
            case Cell::Kind::Text: {
                bool ok = false;
                const double stored = cell.toString().trimmed().toDouble(&ok);
                return ok && stored == number;
            }
            case Cell::Kind::Null: return false;
            }
            return false;
        }
        // Otherwise text compares bytes ignoring ASCII case, so 'ab' finds "AB"; an empty field
        // matches only an empty value; other kinds compare by their text form exactly.
        switch (cell.kind) {
        case Cell::Kind::Text: return equalsIgnoringAsciiCase(cell.text, wantedBytes);
        case Cell::Kind::Null: return wantedBytes.empty();
        default: return cell.toString() == parsed.value;
        }
    };
    rebuildVisible(&match, column);
}

void RecordView::AddNew() {
    requireOpen();
    // The new row is unstored, with default cells and no stored copy. Before a read it is reached
    // through ownAt past the head's count: in a 10-row table it becomes current row 10, the first
    // added row.
    own_.push_back(OwnRow{0, true, false, false, 0, std::vector<OwnedCell>(static_cast<std::size_t>(columnCount())), {}});
    if (base_) visible_.push_back(~static_cast<int>(own_.size() - 1));
    current_ = RecordCount() - 1;
    notifyMoved();
}

QString RecordView::Fields(const QString& field) const {
    // The field is checked before the current row, so an unknown field throws UnknownField even on
    // an empty view.
    const int column = requireColumn(field);
    if (current_ < 0) throw noCurrentRow();
    return cellAt(current_, column).toString();
}

QString RecordView::currentText(int column) const {
    // Unlike Fields, a missing row or column gives empty text instead of throwing.
    if (current_ < 0 || column < 0 || column >= columnCount()) return QString();
    return cellAt(current_, column).toString();
}

QString RecordView::text(int visibleRow, int column) const { return cellAt(visibleRow, column).toString(); }

void RecordView::setField(const QString& field, const QString& value) {
    const int column = requireColumn(field);
    if (current_ < 0) throw noCurrentRow();
    OwnRow& row = ownCurrent();
    // The value is held as text whatever the column's kind; commitRow turns it into a number for a
    // numeric column and throws NotNumber there if it does not read as one.
    row.cells[static_cast<std::size_t>(column)] = OwnedCell::ofText(value);
    // The bit makes commitRow write this field and keep the file's value for the columns not
    // marked.
    row.dirty |= std::uint64_t{1} << column;
    notifyField(column);
}

bool RecordView::hasPendingChange() const noexcept {
    // The same test Update uses to pick the rows it commits; deletion marks never count.
    return std::any_of(own_.begin(), own_.end(), [](const OwnRow& r) { return !r.deleted && (!r.stored || r.dirty); });
}

void RecordView::enlist() {
    // Outside a transaction nothing is recorded. Inside one, a copy of the state before the write
    // goes to the store with a callback that puts it back, so a rollback returns rows, filter and
    // current row as they were.
    if (!store_->inTransaction()) return;
    State state{version_, base_, partial_, head_, own_, filter_, visible_, current_};
    store_->enlist(this, [this, state = std::move(state)]() mutable { restore(std::move(state)); });
}

void RecordView::restore(State state) {
    unpin();
    version_ = state.version;
    base_ = std::move(state.base);
    partial_ = state.partial;
    head_ = std::move(state.head);
    own_ = std::move(state.own);
    filter_ = std::move(state.filter);
    visible_ = std::move(state.visible);
    current_ = state.current;
    // The pin follows the rule kept elsewhere: held while the rows are not wholly read (only the
    // head, or only filter matches), released once base_ holds them all.
    if (!base_ || partial_) {
        store_->pin(*table_, version_);
        pinned_ = true;
    }
    notifyMoved();
}

void RecordView::commitRow(std::size_t index) {
    OwnRow& row = own_[index];
    RowChange change;
    // An unstored row is inserted, a stored one updated. after starts from the file's cells, or
    // default cells for an insert, and only dirty columns take the shown value in stored form: a
    // new row with " 12 " in a dirty numeric column writes Integer 12 there and default cells
    // elsewhere.
    change.kind = row.stored ? RowChange::Kind::Update : RowChange::Kind::Insert;
    change.rowid = row.rowid;
    change.before = row.stored_;
    change.after = row.stored ? row.stored_ : std::vector<OwnedCell>(static_cast<std::size_t>(columnCount()));
    for (int c = 0; c < columnCount(); ++c) {
        if (row.dirty >> c & 1) {
            change.after[static_cast<std::size_t>(c)] =
                storedForm(row.cells[static_cast<std::size_t>(c)], table_->columns[static_cast<std::size_t>(c)]);
        }
    }
    // storedForm may have thrown above, before anything is enlisted or written; enlisting precedes
    // the write so a rollback restores the state from before it.
    enlist();
    store_->write(*table_, change, row.dirty);

    OwnRow& stored = own_[index];
    std::vector<int> reshown;
    // Columns whose shown text differs from what was stored, such as " 12 " becoming "12", are
    // collected for listeners.
    for (int c = 0; c < columnCount(); ++c) {
        if (stored.cells[static_cast<std::size_t>(c)].view().toString() != change.after[static_cast<std::size_t>(c)].view().toString()) {
            reshown.push_back(c);
        }
    }
    // The row now matches the file: shown and stored cells equal, no dirty bits, and the rowid the
    // change carries after the write.
    stored.rowid = change.rowid;
    stored.stored = true;
    stored.dirty = 0;
    stored.cells = change.after;
    stored.stored_ = std::move(change.after);
    // Listeners are told only when the committed row is the current one.
    if (current_ >= 0 && ownAt(current_) == static_cast<int>(index)) {
        for (int c : reshown) notifyField(c);
    }
}

void RecordView::Update() {
    requireOpen();
    // Rows are committed in own_ order; if one throws, those before it stay written and the rest
    // stay pending.
    for (std::size_t i = 0; i < own_.size(); ++i) {
        if (!own_[i].deleted && (!own_[i].stored || own_[i].dirty)) commitRow(i);
    }
}

void RecordView::Save() { Update(); }

bool RecordView::storeContains(const QString& field, const QString& value) {
    requireOpen();
    return store_->contains(*table_, requireColumn(field), value);
}

void RecordView::Delete() {
    requireOpen();
    if (current_ < 0) throw noCurrentRow();
    // Rows are read so the current row has a visible_ entry; a base_ of filter matches alone is
    // kept.
    if (!base_) ensureRows();
    const int own = ownAt(current_);
    // An unstored row's entry is erased from visible_ before dropOwn renumbers the remaining own
    // entries.
    if (own >= 0 && !own_[static_cast<std::size_t>(own)].stored) {
        // A row being added never reached the file.
        visible_.erase(visible_.begin() + current_);
        dropOwn(static_cast<std::size_t>(own));
    } else {
        const int entry = visible_[static_cast<std::size_t>(current_)];
        RowChange change;
        change.kind = RowChange::Kind::Delete;
        // The rowid and the before cells come from the own copy's stored cells when there is one,
        // otherwise from the table row.
        change.rowid = own >= 0 ? own_[static_cast<std::size_t>(own)].rowid : base_->rowid(entry);
        change.before = own >= 0 ? own_[static_cast<std::size_t>(own)].stored_ : base_->copy(entry).cells;
        enlist();
        store_->write(*table_, change, 0);
        // The view keeps a mark in place of the row, so it stays hidden.
        OwnRow mark{change.rowid, own >= 0 && own_[static_cast<std::size_t>(own)].added, true, true, 0, {}, {}};
        // The mark keeps the added flag, is stored and deleted, and holds no cells; it replaces an
        // existing own copy in place, so the own indices in visible_ stay valid.
        if (own >= 0) {
            own_[static_cast<std::size_t>(own)] = std::move(mark);
        } else {
            own_.push_back(std::move(mark));
        }
        visible_.erase(visible_.begin() + current_);
    }
    // Deleting the last visible row moves the current row back one; deleting the only row leaves
    // RecordCount 0 and the current row -1.
    if (current_ >= RecordCount()) current_ = RecordCount() - 1;
    notifyMoved();
}

RowSnapshot RecordView::snapshot() const {
    requireOpen();
    // Rows read for a filter alone are all the visible rows there are.
    if (!base_) ensureRows();
    RowSnapshot frozen;
    // Column names are copied so the snapshot answers columnIndex without the table.
    for (const DataStore::Column& column : table_->columns) frozen.columns_ << column.name;
    // base_ is shared while visible_ and every own row's cells are copied, so later edits to the
    // view do not reach the snapshot; deletion marks copy empty cell lists but have no visible
    // entry.
    frozen.base_ = base_;
    frozen.visible_ = visible_;
    frozen.own_.reserve(own_.size());
    for (const OwnRow& own : own_) frozen.own_.push_back(own.cells);
    return frozen;
}

int RowSnapshot::columnIndex(const QString& field) const {
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

Cell RowSnapshot::cell(int row, int column) const {
    const int entry = visible_[static_cast<std::size_t>(row)];
    if (entry >= 0) return base_->cell(entry, column);
    return own_[static_cast<std::size_t>(~entry)][static_cast<std::size_t>(column)].view();
}

QString RowSnapshot::text(int row, int column) const {
    // An out-of-range row or column returns empty text before reaching cell, which does no range
    // checks.
    if (row < 0 || row >= count() || column < 0 || column >= columns_.size()) return QString();
    return cell(row, column).toString();
}

void RecordView::addListener(ViewListener* listener) {
    // A listener is registered once however often it is added, so it hears each change once.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void RecordView::removeListener(ViewListener* listener) {
    // Removes every occurrence; removing a listener that is not registered does nothing.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Listeners may run window handlers that add or remove listeners; each one
// still registered when its turn comes is told.
void RecordView::notifyMoved() {
    const auto listeners = listeners_;
    for (ViewListener* listener : listeners) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) listener->viewMoved(*this);
    }
}

void RecordView::notifyField(int column) {
    // The same guard as notifyMoved; ViewListener's default fieldChanged falls back to viewMoved.
    const auto listeners = listeners_;
    for (ViewListener* listener : listeners) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
            listener->fieldChanged(*this, column);
        }
    }
}

} // namespace pentarix
