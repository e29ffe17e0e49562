// The clinic's figures kept in a file beside the database between sessions:
// each scored examinee's and each complete sheet's part, under the stamp of
// the records they were read from. The sums are made again from the parts as
// they are taken up, so a kept file can never disagree with its own parts.
#include "figures/clinic_figures.h"

#include "data/data_store.h"

#include <QFile>
#include <QHash>

#include <cstring>
#include <limits>

namespace pentarix::profile {

namespace {

// The file: the mark, the stamp, the words (genders and dates), the members,
// the sheets, and a check over all of it. Numbers in this machine's order
// (the mark tells another order apart): the file never leaves the machine.
constexpr char kMark[8] = {'P', 'N', 'X', 'F', 'I', 'G', '\1', '\0'};
constexpr std::uint32_t kOrder = 0x01020304;
constexpr std::size_t kScoreBytes = kFactors;
constexpr std::size_t kMemberBytes = 8 + 4 + 4 + 1 + kScoreBytes;
constexpr std::size_t kSheetBytes = 8 + kItems;
// Read in pieces between window events; a piece takes a few milliseconds.
constexpr std::size_t kReadPiece = std::size_t{4} << 20;
// No clinic comes near it; a bigger file is not one of ours.
constexpr std::int64_t kLargestFile = std::int64_t{4} << 30;

constexpr std::uint64_t kCheckStart = 1469598103934665603ULL;

// FNV-1a over eight bytes at a time: fast, and a flipped bit anywhere
// changes it. Taken a piece at a time, each piece but the last a whole
// number of words.
std::uint64_t checkOf(const char* bytes, std::size_t size, std::uint64_t hash = kCheckStart) {
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        hash = (hash ^ word) * 1099511628211ULL;
    }
    for (; at < size; ++at)
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * 1099511628211ULL;
    return hash;
}

template <class T> void put(QByteArray& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads the kept bytes in order; every read past the end, or of a value out
// of its range, fails the whole file.
class Cursor {
public:
    Cursor(const char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    template <class T> bool take(T& value) {
        if (size_ - at_ < sizeof value) return false;
        std::memcpy(&value, bytes_ + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    const char* skip(std::size_t bytes) {
        if (size_ - at_ < bytes) return nullptr;
        const char* from = bytes_ + at_;
        at_ += bytes;
        return from;
    }
    std::size_t at() const noexcept { return at_; }
    std::size_t left() const noexcept { return size_ - at_; }

private:
    const char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Whether the file's first bytes are the mark and the stamp: a file kept for
// other records is left after its first few bytes.
bool headMatches(const QByteArray& bytes, const QByteArray& stamp) {
    const qsizetype head = static_cast<qsizetype>(sizeof kMark + 8) + stamp.size();
    if (bytes.size() < head || std::memcmp(bytes.constData(), kMark, sizeof kMark) != 0) return false;
    std::uint32_t order = 0;
    std::uint32_t stampSize = 0;
    std::memcpy(&order, bytes.constData() + sizeof kMark, 4);
    std::memcpy(&stampSize, bytes.constData() + sizeof kMark + 4, 4);
    return order == kOrder && stampSize == static_cast<std::uint32_t>(stamp.size()) &&
           std::memcmp(bytes.constData() + sizeof kMark + 8, stamp.constData(), stampSize) == 0;
}

} // namespace

struct ClinicFigures::Kept {
    std::unique_ptr<QFile> file;
    QString path;
    QByteArray stamp;
    QByteArray bytes;
    std::int64_t size = 0;
    std::uint64_t check = kCheckStart; // of the first `checked` bytes
    std::size_t checked = 0;           // whole words
    enum class Stage { Reading, Members, Sheets } stage = Stage::Reading;
    std::optional<Cursor> cursor;
    std::vector<QString> words;
    std::uint64_t members = 0; // still to take
    std::uint64_t sheets = 0;
    std::int64_t lastRowid = std::numeric_limits<std::int64_t>::min();

    // Checks the whole file and reads up to the members; false: not ours.
    bool begin();
};

void ClinicFigures::Forget::operator()(Kept* kept) const { delete kept; }

ClinicFigures::KeptFile ClinicFigures::openKept(const QString& path, const QByteArray& stamp) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) return nullptr;
    const qint64 size = file->size();
    if (size < 16 || size > kLargestFile) return nullptr;
    KeptFile kept(new Kept());
    kept->file = std::move(file);
    kept->path = path;
    kept->stamp = stamp;
    kept->size = size;
    kept->bytes.reserve(static_cast<qsizetype>(size));
    return kept;
}

bool ClinicFigures::Kept::begin() {
    const std::size_t body = static_cast<std::size_t>(bytes.size()) - 8;
    std::uint64_t kept = 0;
    std::memcpy(&kept, bytes.constData() + body, 8);
    if (kept != checkOf(bytes.constData() + checked, body - checked, check)) return false;
    cursor.emplace(bytes.constData(), body);
    const char* mark = cursor->skip(sizeof kMark);
    std::uint32_t order = 0;
    std::uint32_t stampSize = 0;
    if (!mark || std::memcmp(mark, kMark, sizeof kMark) != 0 || !cursor->take(order) || order != kOrder ||
        !cursor->take(stampSize) || stampSize != static_cast<std::uint32_t>(stamp.size())) {
        return false;
    }
    const char* keptStamp = cursor->skip(stampSize);
    // Kept for other records, or for these before a change.
    if (!keptStamp || std::memcmp(keptStamp, stamp.constData(), stampSize) != 0) return false;
    std::uint32_t count = 0;
    if (!cursor->take(count) || count > cursor->left() / 4) return false;
    words.reserve(count);
    for (std::uint32_t w = 0; w < count; ++w) {
        std::uint32_t length = 0;
        if (!cursor->take(length) || length > cursor->left() / 2) return false;
        const char* text = cursor->skip(std::size_t{length} * 2);
        if (!text) return false;
        QString word(static_cast<qsizetype>(length), Qt::Uninitialized);
        std::memcpy(word.data(), text, std::size_t{length} * 2);
        words.push_back(std::move(word));
    }
    if (!cursor->take(members) || members > cursor->left() / kMemberBytes) return false;
    stage = Stage::Members;
    return true;
}

bool ClinicFigures::readKept(KeptFile& kept, int rows) {
    const auto damaged = [&] {
        // Not taken up, and not to be tried again: the next session keeps
        // anew what it reads.
        const QString path = kept->path;
        kept.reset();
        QFile::remove(path);
        members_.clear();
        sheetsByRow_.clear();
        sheets_ = SheetSums();
        norms_ = NormGroups();
        rowsRead_ = 0;
        return false;
    };
    Kept& k = *kept;
    if (k.stage == Kept::Stage::Reading) {
        const std::size_t had = static_cast<std::size_t>(k.bytes.size());
        const std::size_t want = std::min<std::size_t>(kReadPiece, static_cast<std::size_t>(k.size) - had);
        k.bytes.resize(static_cast<qsizetype>(had + want));
        const qint64 read = k.file->read(k.bytes.data() + had, static_cast<qint64>(want));
        if (read <= 0) return damaged();
        k.bytes.resize(static_cast<qsizetype>(had + static_cast<std::size_t>(read)));
        if (had == 0 && !headMatches(k.bytes, k.stamp)) return damaged();
        // The check of the whole words read, taken as they come.
        const std::size_t words = std::min(static_cast<std::size_t>(k.bytes.size()), static_cast<std::size_t>(k.size) - 8) / 8 * 8;
        k.check = checkOf(k.bytes.constData() + k.checked, words - k.checked, k.check);
        k.checked = words;
        if (k.bytes.size() < k.size) return true;
        k.file.reset();
        if (!k.begin()) return damaged();
        members_.rowids.reserve(static_cast<std::size_t>(k.members));
        members_.parts.reserve(static_cast<std::size_t>(k.members));
        return true;
    }
    Cursor& c = *k.cursor;
    // A member takes longer than a sheet: he is counted in his groups.
    std::int64_t budget = std::max<std::int64_t>(std::int64_t{rows} * (k.stage == Kept::Stage::Members ? 2 : 8), 1);
    if (k.stage == Kept::Stage::Members) {
        for (; k.members > 0 && budget > 0; --k.members, --budget) {
            std::int64_t rowid = 0;
            std::uint32_t gender = 0;
            std::uint32_t date = 0;
            std::int8_t band = 0;
            if (!c.take(rowid) || !c.take(gender) || !c.take(date) || !c.take(band)) return damaged();
            const char* scores = c.skip(kScoreBytes);
            // Rowids ascend, as the parts are kept in their order.
            if (!scores || rowid <= k.lastRowid || gender >= k.words.size() || date >= k.words.size() ||
                band < -1 || band >= kAgeBands) {
                return damaged();
            }
            k.lastRowid = rowid;
            Member m;
            m.gender = k.words[gender];
            m.date = k.words[date];
            if (band >= 0) m.band = static_cast<AgeBand>(band);
            for (std::size_t f = 0; f < kScoreBytes; ++f) {
                const int v = static_cast<unsigned char>(scores[f]);
                if (v < kLowestScore || v > kHighestScore) return damaged();
                m.scores[f] = v;
            }
            ++rowsRead_;
            norms_.add(m);
            members_.rowids.push_back(rowid);
            members_.parts.push_back(std::move(m));
        }
        if (k.members > 0) return true;
        if (!c.take(k.sheets) || k.sheets > c.left() / kSheetBytes) return damaged();
        sheetsByRow_.rowids.reserve(static_cast<std::size_t>(k.sheets));
        sheetsByRow_.parts.reserve(static_cast<std::size_t>(k.sheets));
        k.lastRowid = std::numeric_limits<std::int64_t>::min();
        k.stage = Kept::Stage::Sheets;
        return true;
    }
    for (; k.sheets > 0 && budget > 0; --k.sheets, --budget) {
        std::int64_t rowid = 0;
        if (!c.take(rowid) || rowid <= k.lastRowid) return damaged();
        const char* answers = c.skip(kItems);
        if (!answers) return damaged();
        k.lastRowid = rowid;
        AnswerSheet sheet{};
        Sheet compact{};
        for (std::size_t i = 0; i < compact.size(); ++i) {
            const int v = static_cast<unsigned char>(answers[i]);
            if (v < 1 || v > 5) return damaged();
            sheet[i] = v;
            compact[i] = static_cast<std::uint8_t>(v);
        }
        ++rowsRead_;
        sheets_.add(sheet);
        sheetsByRow_.rowids.push_back(rowid);
        sheetsByRow_.parts.push_back(compact);
    }
    if (k.sheets > 0) return true;
    // Taken whole, and nothing after it.
    if (c.left() != 0) return damaged();
    return false;
}

QByteArray ClinicFigures::keptBytes(const QByteArray& stamp) const {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(64 + stamp.size() + members_.rowids.size() * kMemberBytes +
                                       sheetsByRow_.rowids.size() * kSheetBytes));
    out.append(kMark, sizeof kMark);
    put(out, kOrder);
    put(out, static_cast<std::uint32_t>(stamp.size()));
    out.append(stamp);
    // A clinic's members share a few genders and dates: each kept once.
    QHash<QString, std::uint32_t> index;
    std::vector<const QString*> words;
    const auto wordOf = [&](const QString& word) {
        auto it = index.find(word);
        if (it == index.end()) {
            it = index.insert(word, static_cast<std::uint32_t>(words.size()));
            words.push_back(&word);
        }
        return it.value();
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> memberWords;
    memberWords.reserve(members_.parts.size());
    for (const Member& m : members_.parts) memberWords.emplace_back(wordOf(m.gender), wordOf(m.date));
    put(out, static_cast<std::uint32_t>(words.size()));
    for (const QString* word : words) {
        put(out, static_cast<std::uint32_t>(word->size()));
        out.append(reinterpret_cast<const char*>(word->utf16()), word->size() * 2);
    }
    put(out, static_cast<std::uint64_t>(members_.rowids.size()));
    for (std::size_t m = 0; m < members_.rowids.size(); ++m) {
        const Member& member = members_.parts[m];
        put(out, members_.rowids[m]);
        put(out, memberWords[m].first);
        put(out, memberWords[m].second);
        put(out, static_cast<std::int8_t>(member.band ? static_cast<int>(*member.band) : -1));
        for (const int v : member.scores) out.append(static_cast<char>(v));
    }
    put(out, static_cast<std::uint64_t>(sheetsByRow_.rowids.size()));
    for (std::size_t s = 0; s < sheetsByRow_.rowids.size(); ++s) {
        put(out, sheetsByRow_.rowids[s]);
        out.append(reinterpret_cast<const char*>(sheetsByRow_.parts[s].data()), kItems);
    }
    put(out, checkOf(out.constData(), static_cast<std::size_t>(out.size())));
    return out;
}

std::optional<ClinicFigures::KeptCopy> ClinicFigures::copyToKeep() {
    ClinicFigures& figures = instance();
    const std::shared_ptr<DataStore> store = figures.store_.lock();
    if (!store) return std::nullopt;
    try {
        // The stamp first: a write by another program after it is seen by
        // the update, and nothing is kept.
        const auto companion = store->companion(QString::fromLatin1(kKeptSuffix));
        if (!companion || !figures.updateChanged(*store)) return std::nullopt;
        KeptCopy copy{companion->path, {}};
        // Already kept under this stamp (a session that changed nothing).
        QFile kept(companion->path);
        if (kept.open(QIODevice::ReadOnly) &&
            headMatches(kept.read(static_cast<qint64>(sizeof kMark + 8) + companion->stamp.size()), companion->stamp)) {
            return copy;
        }
        copy.bytes = figures.keptBytes(companion->stamp);
        return copy;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace pentarix::profile
