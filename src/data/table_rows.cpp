/*
 * Keeps a table's rows in memory as shared, unchanging chunks of rows sorted by rowid. Within a
 * chunk each column is stored either as one byte per row into a small dictionary or as its encoded
 * values end to end. Builder fills chunks from a statement whose column 0 is the rowid and whose
 * columns 1 .. width are the fields, flushing every kChunkRows rows. with rebuilds only the one
 * chunk that a RowChange touches and shares the rest in a new TableRows. Lookups binary-search
 * chunk starts and rowids. ReadPacer lets a long read run a per-thread hook after each full chunk.
 */
#include "data/table_rows.h"

#include "data/value_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace pentarix {

namespace {

// Rows per chunk: a change rebuilds one chunk, a read fills them in turn.
constexpr int kChunkRows = 1024;
// A column keeps a dictionary while its values are this few and this short.
constexpr std::size_t kMaxDictionary = 255;
// Measured on the encoded value, tag byte included: an integer always fits, while a text of more
// than 15 UTF-8 bytes does not.
constexpr std::size_t kMaxDictionaryValue = 16;

// A value is kept as a tag byte and its payload; NULL is no bytes at all.
constexpr char kInteger = 'I';
constexpr char kReal = 'R';
// Any first byte other than the two tags above is read back as text.
constexpr char kText = 'T';

void encode(const Cell& cell, std::string& out) {
    // Cleared first so one scratch string serves every call; NULL leaves it empty.
    out.clear();
    switch (cell.kind) {
    case Cell::Kind::Null: break;
    case Cell::Kind::Integer: {
        out.push_back(kInteger);
        // The fewest little-endian bytes that sign-extend back to the value.
        std::int64_t value = cell.integer;
        // Tried from one byte up. For 300 the low byte alone sign-extends to 44, so two bytes are
        // kept: 2C 01. For -1 one byte, FF, is enough.
        int bytes = 1;
        while (bytes < 8) {
            // The left shift is done unsigned to avoid signed overflow; the arithmetic right shift
            // then copies the sign bit back down.
            const std::int64_t low = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << (64 - 8 * bytes)) >>
                                     (64 - 8 * bytes);
            if (low == value) break;
            ++bytes;
        }
        // Low byte first, which decode reassembles.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff));
        break;
    }
    case Cell::Kind::Real: {
        out.push_back(kReal);
        char bytes[sizeof(double)];
        // The double's bytes are stored as they lie in memory; decode copies them back in the same
        // form.
        std::memcpy(bytes, &cell.real, sizeof bytes);
        out.append(bytes, sizeof bytes);
        break;
    }
    case Cell::Kind::Text:
        out.push_back(kText);
        out.append(cell.text);
        break;
    }
}

Cell decode(std::string_view bytes) {
    Cell cell;
    // No bytes at all is NULL, which a default Cell already is.
    if (bytes.empty()) return cell;
    const std::string_view payload = bytes.substr(1);
    switch (bytes.front()) {
    case kInteger: {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < payload.size(); ++i) {
            value |= std::uint64_t{static_cast<unsigned char>(payload[i])} << (8 * i);
        }
        // Two payload bytes give a shift of 48, sign-extending bit 15. Eight bytes give 0 and skip
        // the shift, since shifting by 64 is undefined.
        const int shift = 64 - 8 * static_cast<int>(payload.size());
        cell.kind = Cell::Kind::Integer;
        cell.integer = shift > 0 ? static_cast<std::int64_t>(value << shift) >> shift : static_cast<std::int64_t>(value);
        break;
    }
    case kReal:
        cell.kind = Cell::Kind::Real;
        std::memcpy(&cell.real, payload.data(), sizeof cell.real);
        break;
    default:
        cell.kind = Cell::Kind::Text;
        // The text is a view into the chunk's bytes and is valid only while that chunk lives.
        cell.text = payload;
        break;
    }
    return cell;
}

// One column of one chunk: a byte a row into a small dictionary, or the
// values end to end.
struct ColumnChunk {
    // Once true, the dictionary fields are empty and rows are read through ends and bytes.
    bool generic = false;
    // One dictionary index per row while not generic.
    std::vector<std::uint8_t> codes;
    std::vector<std::string> dictionary;
    // Running end offsets into bytes, one per row; row i's value ends at ends[i].
    std::vector<std::uint32_t> ends;
    std::string bytes;

    std::string_view at(int row) const {
        if (!generic) return dictionary[codes[static_cast<std::size_t>(row)]];
        // Row 0 starts at 0, any other row at its predecessor's end. With ends {3,3,8}, row 1 is
        // empty (NULL) and row 2 is bytes 3 .. 8.
        const std::uint32_t begin = row == 0 ? 0 : ends[static_cast<std::size_t>(row) - 1];
        return std::string_view(bytes).substr(begin, ends[static_cast<std::size_t>(row)] - begin);
    }
    std::size_t heapBytes() const {
        std::size_t total = codes.capacity() + ends.capacity() * sizeof(std::uint32_t) + bytes.capacity();
        // Counts a string's own buffer only beyond 15 bytes, treating shorter values as held
        // inside the string object.
        for (const std::string& value : dictionary) total += sizeof value + (value.size() > 15 ? value.capacity() : 0);
        return total;
    }
};

// 32-bit FNV-1a, used only to choose a starting slot in the builder's table.
std::uint32_t hashOf(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Builds one ColumnChunk row by row: values stay dictionary-coded until one does not fit, then the
// whole column switches to the end-to-end form.
class ColumnBuilder {
public:
    // A slot of -1 is empty; any other slot holds an index into the dictionary.
    ColumnBuilder() { slots_.fill(-1); }

    void add(std::string_view value) {
        if (!column_.generic) {
            // A value already in the dictionary, or one that can still be added, costs one byte.
            if (const int code = codeOf(value); code >= 0) {
                column_.codes.push_back(static_cast<std::uint8_t>(code));
                return;
            }
            // The switch is one-way: later rows go to bytes even if they would fit a dictionary.
            becomeGeneric();
        }
        column_.bytes.append(value);
        column_.ends.push_back(static_cast<std::uint32_t>(column_.bytes.size()));
    }

    // Drops reserved slack, since finished chunks are kept while the snapshot lives.
    ColumnChunk finish() {
        column_.codes.shrink_to_fit();
        column_.ends.shrink_to_fit();
        column_.bytes.shrink_to_fit();
        return std::move(column_);
    }

private:
    // The value's code in the dictionary, added when there is room; -1 when
    // the value does not fit a dictionary.
    int codeOf(std::string_view value) {
        if (value.size() > kMaxDictionaryValue) return -1;
        // 512 is a power of two, so masking gives the slot. With at most 255 entries the table
        // stays under half full, so probing always reaches an empty slot.
        std::size_t slot = hashOf(value) & (slots_.size() - 1);
        while (slots_[slot] >= 0) {
            if (column_.dictionary[static_cast<std::size_t>(slots_[slot])] == value) return slots_[slot];
            slot = (slot + 1) & (slots_.size() - 1);
        }
        // Checked after the search, so values already present are still found when the dictionary
        // is full; the 256th distinct value fails.
        if (column_.dictionary.size() >= kMaxDictionary) return -1;
        // Codes run from 0 to 254, which fit both the int16 slot and the byte per row.
        slots_[slot] = static_cast<std::int16_t>(column_.dictionary.size());
        column_.dictionary.emplace_back(value);
        return slots_[slot];
    }

    void becomeGeneric() {
        column_.generic = true;
        column_.ends.reserve(kChunkRows);
        // Rewrites the rows so far in their order, so row numbers stay the same after the switch.
        for (const std::uint8_t code : column_.codes) {
            column_.bytes.append(column_.dictionary[code]);
            column_.ends.push_back(static_cast<std::uint32_t>(column_.bytes.size()));
        }
        // Assigning empty containers frees their memory, which clear would keep.
        column_.codes = {};
        column_.dictionary = {};
    }

    ColumnChunk column_;
    // Open addressing with linear probing; its size must stay a power of two for the mask in
    // codeOf.
    std::array<std::int16_t, 512> slots_;
};

} // namespace

// Rows in ascending rowid order, with one ColumnChunk per field, each holding as many rows as
// rowids.
struct TableRows::Chunk {
    std::vector<std::int64_t> rowids;
    std::vector<ColumnChunk> columns;

    int size() const { return static_cast<int>(rowids.size()); }
};

// Not in the unnamed namespace: TableRows::Builder holds one.
class ChunkBuilder {
public:
    explicit ChunkBuilder(int width) : columns_(static_cast<std::size_t>(width)) {}

    int size() const { return static_cast<int>(rowids_.size()); }
    void beginRow(std::int64_t rowid) { rowids_.push_back(rowid); }
    void addEncoded(int column, std::string_view value) { columns_[static_cast<std::size_t>(column)].add(value); }
    // Copies the row's encoded bytes as they are, with no decoding.
    void addRowOf(const TableRows::Chunk& chunk, int row) {
        beginRow(chunk.rowids[static_cast<std::size_t>(row)]);
        for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].add(chunk.columns[c].at(row));
    }
    // cells must hold one entry for each column of the builder.
    void addCells(std::int64_t rowid, const std::vector<OwnedCell>& cells) {
        beginRow(rowid);
        std::string scratch;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            encode(cells[c].view(), scratch);
            columns_[c].add(scratch);
        }
    }
    // Moves its data out, so this builder is spent afterwards; flush replaces it with a fresh one.
    std::shared_ptr<const TableRows::Chunk> finish() {
        auto chunk = std::make_shared<TableRows::Chunk>();
        rowids_.shrink_to_fit();
        chunk->rowids = std::move(rowids_);
        chunk->columns.reserve(columns_.size());
        for (ColumnBuilder& column : columns_) chunk->columns.push_back(column.finish());
        return chunk;
    }

private:
    std::vector<std::int64_t> rowids_;
    std::vector<ColumnBuilder> columns_;
};

// NULL gives a null QString; real numbers go through formatReal.
QString Cell::toString() const {
    switch (kind) {
    case Kind::Null: return QString();
    case Kind::Integer: return QString::number(integer);
    case Kind::Real: return formatReal(real);
    case Kind::Text: return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return QString();
}

bool Cell::operator==(const Cell& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::Null: return true;
    case Kind::Integer: return integer == other.integer;
    // Compared with ==, so a NaN never equals itself and 0.0 equals -0.0.
    case Kind::Real: return real == other.real;
    case Kind::Text: return text == other.text;
    }
    return false;
}

// Copies the text bytes, so the OwnedCell outlives the chunk the Cell viewed.
OwnedCell OwnedCell::of(const Cell& cell) { return OwnedCell{cell.kind, cell.integer, cell.real, std::string(cell.text)}; }

OwnedCell OwnedCell::ofText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return OwnedCell{Cell::Kind::Text, 0, 0, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))};
}

// Swaps before and after, and turns an insert into a delete and a delete into an insert; an update
// stays an update.
RowChange RowChange::inverse() const {
    RowChange back;
    back.rowid = rowid;
    back.before = after;
    back.after = before;
    back.kind = kind == Kind::Insert ? Kind::Delete : kind == Kind::Delete ? Kind::Insert : Kind::Update;
    return back;
}

// Has a width but no chunks; size is 0 and every lookup misses.
std::shared_ptr<const TableRows> TableRows::empty(int width) {
    auto rows = std::make_shared<TableRows>();
    rows->width_ = width;
    return rows;
}

std::shared_ptr<const TableRows> TableRows::read(sql::Statement& statement, int width) {
    Builder builder(width);
    // No row limit, so the whole statement is read.
    builder.add(statement, std::numeric_limits<int>::max());
    return builder.rows();
}

TableRows::Builder::Builder(int width) : rows_(std::make_shared<TableRows>()), chunk_(std::make_unique<ChunkBuilder>(width)) {
    rows_->width_ = width;
}

TableRows::Builder::~Builder() = default;

// Counts flushed rows plus those waiting in the unfinished chunk.
int TableRows::Builder::size() const noexcept { return rows_->size_ + chunk_->size(); }

std::optional<std::int64_t> TableRows::Builder::lastRowid() const noexcept { return last_; }

// Does nothing with no pending rows, so no chunk is ever empty, which lowerBound relies on.
void TableRows::Builder::flush() {
    if (chunk_->size() == 0) return;
    // The new chunk starts where the previous rows end.
    rows_->starts_.push_back(rows_->size_);
    rows_->size_ += chunk_->size();
    rows_->chunks_.push_back(chunk_->finish());
    chunk_ = std::make_unique<ChunkBuilder>(rows_->width_);
}

// May be called several times to read in portions; each call reads at most maxRows rows and
// returns how many it read. lastRowid tells where the latest call stopped.
int TableRows::Builder::add(sql::Statement& statement, int maxRows) {
    const int width = rows_->width_;
    int added = 0;
    while (added < maxRows && statement.step()) {
        ++added;
        // Column 0 must be the rowid, with rows coming in ascending rowid order, which the binary
        // searches expect.
        last_ = statement.columnInt64(0);
        chunk_->beginRow(*last_);
        for (int c = 0; c < width; ++c) {
            Cell cell;
            switch (statement.columnType(c + 1)) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER: cell = Cell{Cell::Kind::Integer, statement.columnInt64(c + 1), 0, {}}; break;
            case SQLITE_FLOAT: cell = Cell{Cell::Kind::Real, 0, statement.columnDouble(c + 1), {}}; break;
            // Text and blob columns alike are kept as text bytes.
            default: cell = Cell{Cell::Kind::Text, 0, 0, statement.columnText(c + 1)}; break;
            }
            encode(cell, scratch_);
            chunk_->addEncoded(c, scratch_);
        }
        // A full chunk is sealed, then the innermost pacer runs once per kChunkRows rows.
        if (chunk_->size() == kChunkRows) {
            flush();
            ReadPacer::pace();
        }
    }
    return added;
}

// Flushes the partial chunk and returns a copy that shares the chunks. The builder can keep
// adding, but later rows start a new chunk.
std::shared_ptr<const TableRows> TableRows::Builder::rows() {
    flush();
    // The chunks are shared, never changed: later rows go to new chunks.
    return std::make_shared<TableRows>(*rows_);
}

namespace {
// Per thread: a read on another thread never runs the window thread's events.
thread_local ReadPacer* innermostPacer = nullptr;
} // namespace

// Pacers nest: each becomes the innermost and remembers the one it hides, so they must be
// destroyed in reverse order of creation, as scoped objects are.
ReadPacer::ReadPacer(std::function<void()> pace) : pace_(std::move(pace)), outer_(innermostPacer) {
    innermostPacer = this;
}

// Restores the pacer that was innermost before this one.
ReadPacer::~ReadPacer() { innermostPacer = outer_; }

// Only the innermost pacer of the calling thread runs; with none, nothing happens.
void ReadPacer::pace() {
    if (innermostPacer && innermostPacer->pace_) innermostPacer->pace_();
}

// Stepping back one from the first start above the row gives the row's chunk. With starts
// {0,1024,2048}, row 1500 finds 2048 at index 2, so chunk 1. row must lie in 0 .. size - 1.
std::size_t TableRows::chunkOf(int row) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), row);
    return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::int64_t TableRows::rowid(int row) const {
    const std::size_t chunk = chunkOf(row);
    return chunks_[chunk]->rowids[static_cast<std::size_t>(row - starts_[chunk])];
}

Cell TableRows::cell(int row, int column) const {
    const std::size_t chunk = chunkOf(row);
    return decode(chunks_[chunk]->columns[static_cast<std::size_t>(column)].at(row - starts_[chunk]));
}

RowCopy TableRows::copy(int row) const {
    RowCopy copy;
    copy.rowid = rowid(row);
    copy.cells.reserve(static_cast<std::size_t>(width_));
    for (int c = 0; c < width_; ++c) copy.cells.push_back(OwnedCell::of(cell(row, c)));
    return copy;
}

int TableRows::lowerBound(std::int64_t rowid) const {
    // The first chunk whose last rowid is not below the one sought.
    const auto chunk = std::lower_bound(chunks_.begin(), chunks_.end(), rowid,
                                        [](const std::shared_ptr<const Chunk>& c, std::int64_t id) {
                                            // Rowids rise across chunks as well as within them, so
                                            // comparing last rowids orders the chunks.
                                            return c->rowids.back() < id;
                                        });
    // Past every rowid: the answer is one past the last row.
    if (chunk == chunks_.end()) return size_;
    const std::size_t index = static_cast<std::size_t>(chunk - chunks_.begin());
    const auto& ids = (*chunk)->rowids;
    // A chunk's start plus the position within it gives the row of the first rowid not below the
    // one sought.
    return starts_[index] + static_cast<int>(std::lower_bound(ids.begin(), ids.end(), rowid) - ids.begin());
}

// The row holding that rowid, or -1 when there is none.
int TableRows::find(std::int64_t rowid) const {
    const int row = lowerBound(rowid);
    return row < size_ && this->rowid(row) == rowid ? row : -1;
}

// Builds a new snapshot sharing every chunk but one; this snapshot is left as it was.
std::shared_ptr<const TableRows> TableRows::replaced(std::size_t chunk, std::shared_ptr<const Chunk> by) const {
    auto rows = std::make_shared<TableRows>(*this);
    // An index equal to the chunk count appends the chunk.
    if (chunk == rows->chunks_.size()) {
        rows->chunks_.push_back(std::move(by));
    } else if (by->rowids.empty()) {
        // An empty replacement removes its chunk, so no chunk is left empty.
        rows->chunks_.erase(rows->chunks_.begin() + static_cast<std::ptrdiff_t>(chunk));
    } else {
        rows->chunks_[chunk] = std::move(by);
    }
    // Starts and size are recounted from scratch, since the changed chunk may have gained or lost
    // rows.
    rows->starts_.clear();
    rows->size_ = 0;
    for (const auto& c : rows->chunks_) {
        rows->starts_.push_back(rows->size_);
        rows->size_ += c->size();
    }
    return rows;
}

// Returns a new snapshot; this one is unchanged. A change aimed at a row whose state differs from
// what it expects is adjusted first.
std::shared_ptr<const TableRows> TableRows::with(const RowChange& change) const {
    const int at = lowerBound(change.rowid);
    const bool present = at < size_ && rowid(at) == change.rowid;
    if (change.kind == RowChange::Kind::Insert) {
        // Inserting a rowid that is already present replaces its cells, as an update.
        if (present) return with(RowChange{RowChange::Kind::Update, change.rowid, {}, change.after});
        // A row past the end opens a new chunk once the last one is full.
        if (at == size_ && (chunks_.empty() || chunks_.back()->size() >= kChunkRows)) {
            // The one-row chunk is appended, leaving the full chunk untouched.
            ChunkBuilder builder(width_);
            builder.addCells(change.rowid, change.after);
            return replaced(chunks_.size(), builder.finish());
        }
    } else if (!present) {
        // Deleting an absent row gives an unchanged copy; updating one inserts it.
        if (change.kind == RowChange::Kind::Delete) return std::make_shared<TableRows>(*this);
        return with(RowChange{RowChange::Kind::Insert, change.rowid, {}, change.after});
    }
    // A row past the end goes into the last chunk, which is not full here. A middle insert goes
    // into its row's chunk even when that chunk is full, so chunks can grow past kChunkRows.
    const std::size_t index = at == size_ ? chunks_.size() - 1 : chunkOf(at);
    const Chunk& chunk = *chunks_[index];
    const int local = at - starts_[index];
    ChunkBuilder builder(width_);
    // Runs to chunk.size() inclusive so an insert at the chunk's end has a turn. With 3 rows and
    // local 3, rows 0 .. 2 are copied and the new row follows.
    for (int row = 0; row <= chunk.size(); ++row) {
        // At the target row an update writes the new cells and skips the old row, a delete writes
        // nothing, and an insert writes the new row before the old one.
        if (row == local) {
            if (change.kind != RowChange::Kind::Delete) builder.addCells(change.rowid, change.after);
            if (change.kind == RowChange::Kind::Insert && row < chunk.size()) builder.addRowOf(chunk, row);
        } else if (row < chunk.size()) {
            builder.addRowOf(chunk, row);
        }
    }
    // Deleting a chunk's only row leaves the builder empty, so replaced removes that chunk.
    return replaced(index, builder.finish());
}

std::size_t TableRows::bytes() const {
    // An estimate of the heap memory, counting capacities and object sizes rather than exact
    // allocations.
    std::size_t total = chunks_.capacity() * sizeof(void*) + starts_.capacity() * sizeof(int);
    for (const auto& chunk : chunks_) {
        total += sizeof(Chunk) + chunk->rowids.capacity() * sizeof(std::int64_t);
        for (const ColumnChunk& column : chunk->columns) total += sizeof column + column.heapBytes();
    }
    return total;
}

} // namespace pentarix
