/*
 * Builds clinic databases for the benchmarks and hands out examinee codes. clinicDatabase returns
 * a path: the delivered file for 0 examinees, a file already made in this process or kept on disk,
 * or else a new one. A new one is a copy of the delivered file, filled by addClinicExaminees and
 * renamed into place. Generation is seeded by n, so the same count always yields the same rows.
 * clinicCode, awaitsScoring and awaitingScoring agree on which rows were left without scores.
 */
#include "support/clinic_data.h"

#include "common/module7.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace pentarix::bench {

namespace {

const char* const kMaleNames[] = {"محمد", "علی", "حسین", "رضا", "مهدی", "امیر", "حسن", "سعید", "مجید", "حمید",
                                  "احمد", "جواد", "مصطفی", "امید", "بهروز", "کامران", "آرش", "پویا", "سینا", "میلاد"};
const char* const kFemaleNames[] = {"زهرا", "فاطمه", "مریم", "سارا",  "نرگس",  "معصومه", "الهام", "لیلا",  "مینا", "نازنین",
                                    "سمیرا", "فرشته", "پریسا", "شیما", "نیلوفر", "آزاده", "مهسا", "ریحانه", "هانیه", "یاسمن"};
const char* const kLastNames[] = {"محمدی", "حسینی", "احمدی", "رضایی", "کریمی", "موسوی", "جعفری", "کاظمی",
                                  "رحیمی", "صادقی", "هاشمی", "نوری", "قاسمی", "عباسی", "ابراهیمی", "سلیمانی",
                                  "اکبری", "طاهری", "فراهانی", "شریفی", "مرادی", "باقری", "یزدانی", "نجفی",
                                  "زمانی", "ملکی", "امینی", "حیدری", "کرمانی", "تهرانی", "شیرازی", "اصفهانی",
                                  "خسروی", "بهرامی", "فتحی", "میرزایی", "جلالی", "نصیری", "پورمحمدی", "قربانی"};

// One choice and its percent of draws; pick walks a table of these in order.
struct Share {
    const char* value;
    int percent;
};

// Most examinees of a clinic come through a few groups.
const Share kGroups[] = {{"A", 24}, {"B", 20}, {"C", 16}, {"D", 14}, {"E", 11}, {"F", 8}, {"G", 7}};
const Share kEducation[] = {{"سیکل", 5},           {"دیپلم", 22},          {"کاردانی", 8},
                            {"کارشناسی", 30},       {"کارشناسی ارشد", 15}, {"دکتری", 4},
                            {"دانشجوی کارشناسی", 10}, {"کارشناسی ارشد روان‌شناسی", 6}};

// Subtracts each share from the draw until the draw falls below one. For example, kGroups with 50
// gives 50-24=26, then 26-20=6, and 6<16 picks "C". Both tables sum to 100. A draw past the sum
// falls back to the last entry.
template <std::size_t N>
const char* pick(const Share (&shares)[N], int percent) {
    for (const Share& share : shares) {
        if (percent < share.percent) return share.value;
        percent -= share.percent;
    }
    return shares[N - 1].value;
}

// Indexed by the keyed value, which bindAnswerSheet clamps to 1..5, so the empty first entry is
// not used there.
const char* const kAnswers[] = {"", "1", "2", "3", "4", "5"};

// Raised whenever the generated clinics change, so that kept ones are made again.
constexpr int kGeneration = 1;

// Owns one sqlite3 handle, opened read-write without create, so the file must already exist.
// Failures throw std::runtime_error.
class Database {
public:
    explicit Database(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // sqlite may hand back a handle even when opening fails, and that handle carries the
            // message; a null handle means it could not allocate one.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path.toStdString() + ": " + message);
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), sql);
        return statement;
    }
    // Accepts OK, DONE and ROW, so one check serves exec, prepare and step.
    void check(int rc, const char* what) const {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
            throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
        }
    }

private:
    sqlite3* db_ = nullptr;
};

void bindText(sqlite3_stmt* statement, int index, const char* text) {
    // SQLITE_STATIC suits the static name tables and literals, which outlive the statement.
    sqlite3_bind_text(statement, index, text, -1, SQLITE_STATIC);
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes sqlite copy the text, since callers pass temporaries such as
    // std::to_string(age).
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

// Codes are 1-based: index 0 gets "1".
std::string clinicCode(int index) { return std::to_string(index + 1); }

// Every twentieth examinee, at indices 19, 39 and so on, is stored without scores.
bool awaitsScoring(int index) { return index % 20 == 19; }

// Maps k to a scrambled awaiting examinee, or -1 for k outside 0..awaiting-1. With n=100000 there
// are 5000 awaiting: k=0 gives 13, so index 279; k=1 gives 7932%5000=2932, so index 58659. The
// long long keeps k*7919 from overflowing int.
int awaitingScoring(int n, int k) {
    const int awaiting = n / 20;
    if (k < 0 || k >= awaiting) return -1;
    // 7919 is a prime: k * 7919 mod m meets every residue once.
    return 20 * static_cast<int>((static_cast<long long>(k) * 7919 + 13) % awaiting) + 19;
}

namespace {

// Registration days from 1 Farvardin 1398 to 19 Azar 1404, in order.
std::vector<std::string> registrationDays() {
    const QDate firstDay(2019, 3, 21);
    const qint64 span = firstDay.daysTo(QDate(2025, 12, 10));
    std::vector<std::string> dates;
    // One entry per day, both ends included, so span+1 strings.
    dates.reserve(static_cast<std::size_t>(span + 1));
    for (qint64 d = 0; d <= span; ++d) dates.push_back(SolarHijriDate(firstDay.addDays(d), 0).toStdString());
    return dates;
}

std::string answerInsert() {
    // Column Code, then quoted columns "1" to "50", with 51 placeholders.
    std::string text = "INSERT INTO Answer (Code";
    for (int item = 1; item <= 50; ++item) text += ",\"" + std::to_string(item) + "\"";
    text += ") VALUES (?";
    for (int item = 1; item <= 50; ++item) text += ",?";
    return text + ")";
}

// Keyed answers drawn around the examinee's level on each factor; the stored
// value is already keyed, so a factor's score is the sum of its ten stored
// values, which `sums` receives.
void bindAnswerSheet(sqlite3_stmt* answer, const std::string& code, std::mt19937_64& random,
                     std::normal_distribution<double>& normal, int (&sums)[5]) {
    double level[5];
    for (double& l : level) l = normal(random);
    sqlite3_reset(answer);
    bindText(answer, 1, code);
    for (int item = 1; item <= 50; ++item) {
        // Items cycle through the five factors: items 1, 6, 11 and so on feed factor 0. For
        // example, level 1.0 and noise 0.5 give 3+0.9+0.4=4.3, which is stored as 4.
        const int factor = (item - 1) % 5;
        const long value = std::clamp(std::lround(3.0 + 0.9 * level[factor] + 0.8 * normal(random)), 1L, 5L);
        sums[factor] += static_cast<int>(value);
        // Index item+1, because placeholder 1 is Code.
        bindText(answer, item + 1, kAnswers[value]);
    }
}

} // namespace

void addClinicExaminees(const QString& databasePath, int n) {
    Database db(databasePath);
    // Generation only: the whole transaction stays in memory until it commits.
    db.exec("PRAGMA cache_size = -400000");
    db.exec("BEGIN");
    sqlite3_stmt* ide = db.prepare("INSERT INTO IDE (Code, FName, LName, Jens, Sen, Taahol, Tahsil, \"Group\", \"Date\","
                                   " \"Time\", E, A, C, ES, O) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* answer = db.prepare(answerInsert().c_str());
    const std::vector<std::string> dates = registrationDays();
    const qint64 span = static_cast<qint64>(dates.size()) - 1;

    // The seed depends only on n, so regenerating a kept clinic reproduces the same rows.
    std::mt19937_64 random(0x9e3779b97f4a7c15ULL ^ static_cast<unsigned>(n));
    std::normal_distribution<double> normal;
    const auto below = [&](std::uint64_t bound) { return static_cast<int>(random() % bound); };
    try {
        for (int i = 0; i < n; ++i) {
            const std::string code = clinicCode(i);
            const bool male = below(100) < 45;
            // Two uniform draws added give ages 18 to 69, clustered around the middle.
            const int age = 18 + below(28) + below(25);
            const bool married = below(100) < (age > 27 ? 65 : 15);
            // Spreads examinees evenly over the days: the first gets day 0 and the last gets the
            // last day. A single examinee takes day 0, which avoids dividing by zero.
            const qint64 day = n > 1 ? static_cast<qint64>(i) * span / (n - 1) : 0;
            // Seconds from 08:00:00 up to 19:59:59.
            const int second = 8 * 3600 + below(12 * 3600);
            char time[16];
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);

            int sums[5] = {};
            // The answer sheet goes first, because its sums become the IDE row's E, A, C, ES and
            // O.
            bindAnswerSheet(answer, code, random, normal, sums);
            db.check(sqlite3_step(answer), "insert into Answer");

            sqlite3_reset(ide);
            bindText(ide, 1, code);
            bindText(ide, 2, male ? kMaleNames[below(std::size(kMaleNames))] : kFemaleNames[below(std::size(kFemaleNames))]);
            bindText(ide, 3, kLastNames[below(std::size(kLastNames))]);
            bindText(ide, 4, male ? "مرد" : "زن");
            bindText(ide, 5, std::to_string(age));
            bindText(ide, 6, married ? "متأهل" : "مجرد");
            bindText(ide, 7, pick(kEducation, below(100)));
            bindText(ide, 8, pick(kGroups, below(100)));
            bindText(ide, 9, dates[static_cast<std::size_t>(day)]);
            bindText(ide, 10, std::string(time));
            for (int f = 0; f < 5; ++f) {
                // All five scores of an awaiting examinee are NULL, which marks it as not yet
                // scored.
                if (awaitsScoring(i)) sqlite3_bind_null(ide, 11 + f);
                else sqlite3_bind_int(ide, 11 + f, sums[f]);
            }
            db.check(sqlite3_step(ide), "insert into IDE");
        }
    } catch (...) {
        // Finalizes both statements before rethrowing; COMMIT is not reached, so nothing written
        // in the transaction is committed.
        sqlite3_finalize(ide);
        sqlite3_finalize(answer);
        throw;
    }
    sqlite3_finalize(ide);
    sqlite3_finalize(answer);
    db.exec("COMMIT");
}

namespace {

// Where generated clinics are kept between runs: a clinic of a million
// examinees takes a while to write. The name carries the delivered file's
// size and time, so a changed delivered database is never paired with an
// old clinic.
QString cachedClinicPath(int n) {
    const QFileInfo delivered(QStringLiteral(PENTARIX_DELIVERED_DB));
    return QDir(QStringLiteral(PENTARIX_BENCH_CACHE))
        .filePath(QStringLiteral("clinic-%1-g%2-%3-%4.mdb")
                      .arg(n)
                      .arg(kGeneration)
                      .arg(delivered.size())
                      .arg(delivered.lastModified().toSecsSinceEpoch()));
}

} // namespace

QString clinicDatabase(int n) {
    // Zero examinees means the delivered database itself, never a copy.
    if (n == 0) return QStringLiteral(PENTARIX_DELIVERED_DB);
    // Remembers paths per process, so later calls for the same n skip the disk check.
    static std::map<int, QString> made;
    auto found = made.find(n);
    if (found != made.end()) return found->second;
    const QString path = cachedClinicPath(n);
    if (QFileInfo(path).isFile()) {
        made.emplace(n, path);
        return path;
    }
    QElapsedTimer clock;
    clock.start();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside its place and renamed once whole: a run stopped midway
    // leaves no half clinic to be taken for a whole one.
    const QString partial = path + QStringLiteral(".partial");
    // Clears a partial file left by an earlier run that stopped midway.
    QFile::remove(partial);
    if (!QFile::copy(QStringLiteral(PENTARIX_DELIVERED_DB), partial)) {
        throw std::runtime_error("cannot copy the delivered database into " + partial.toStdString());
    }
    // Owner read and write, so Database can open the copy read-write whatever the delivered file's
    // permissions are.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    addClinicExaminees(partial, n);
    if (!QFile::rename(partial, path)) throw std::runtime_error("cannot rename " + partial.toStdString());
    std::fprintf(stderr, "clinic of %d examinees generated in %.2f s: %.1f MB (kept in %s)\n", n,
                 static_cast<double>(clock.nsecsElapsed()) / 1e9, static_cast<double>(QFileInfo(path).size()) / 1e6,
                 qPrintable(path));
    made.emplace(n, path);
    return path;
}

QString uniqueCode() {
    // "R" plus six hex digits from 24 random bits, fixed for the process. With the counter
    // starting at 1, codes run like R0a1b2c-1, R0a1b2c-2.
    static const QString prefix =
        QStringLiteral("R%1").arg(QRandomGenerator::system()->generate() & 0xffffffu, 6, 16, QLatin1Char('0'));
    static std::atomic<int> counter{0};
    return prefix + QLatin1Char('-') + QString::number(++counter);
}

} // namespace pentarix::bench
