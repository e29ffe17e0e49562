// The personality profile with many examinees: from the press of its button
// in the scoring window to its page drawn in the preview, with the clinic's
// figures as they were, after a scoring of this program, and after another
// program's write (both tables read again); beside it, the yardstick: the
// same sums straight from the file through the sqlite3 C API.
#include "platform/report/preview_window.h"
#include "data/data_store.h"
#include "figures/clinic_figures.h"
#include "scoring/data_r_profile.h"
#include "scoring/kept_figures.h"
#include "scoring/frmk_lid.h"
#include "scoring/frmk_lid_texts.h"
#include "support/bench_folder.h"
#include "support/clinic_data.h"
#include "support/event_gaps.h"
#include "support/quiet_modal.h"
#include "support/raw_sqlite.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>

using pentarix::FrmkLID;
using pentarix::bench::BenchFolder;
using pentarix::bench::fail;

namespace {

enum Before { AsBefore = 0, AfterScoring = 1, AfterOtherProgram = 2 };

const char* labelOf(int before) {
    switch (before) {
    case AfterScoring:
        return "after a scoring";
    case AfterOtherProgram:
        return "after another program's write";
    default:
        return "figures as before";
    }
}

bool scored(FrmkLID& window, pentarix::bench::QuietModal& modal, const QString& code) {
    modal.input = code;
    window.Command1->click();
    return modal.take() == QStringList{pentarix::frmk_lid_texts::kScored} && window.Text5->text() == code;
}

// The profile of an examinee just scored, each time from the press of the
// button to the page on screen. The page must name the examinee and give his
// percentile against a norm group.
void ProfileOpen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int before = static_cast<int>(state.range(1));
    BenchFolder folder(n);
    pentarix::bench::QuietModal modal;
    FrmkLID& window = pentarix::form<FrmkLID>();
    window.show();
    int round = 0;
    const QString first = QString::fromStdString(pentarix::bench::clinicCode(0));
    if (!scored(window, modal, first)) {
        fail(state, "the first examinee was not scored");
        return;
    }
    window.Command8->click(); // the figures of the clinic, once
    for (auto _ : state) {
        state.PauseTiming();
        if (before == AfterScoring) {
            const int examinee = pentarix::bench::awaitingScoring(n, round);
            if (examinee < 0 ||
                !scored(window, modal, QString::fromStdString(pentarix::bench::clinicCode(examinee)))) {
                fail(state, "no examinee was scored before the profile");
                break;
            }
        } else if (before == AfterOtherProgram) {
            const pentarix::bench::RawDatabase other(folder.databasePath());
            other.write("UPDATE IDE SET Sen = ? WHERE rowid = 2", {std::to_string(20 + round % 50)});
        }
        ++round;
        state.ResumeTiming();
        window.Command8->click();
        auto* preview = pentarix::dataRProfile().report().preview();
        if (!preview || preview->pageCount() != 1) {
            fail(state,
                 "the profile was not shown: " + modal.take().join(QStringLiteral(" | ")).toStdString());
            break;
        }
        benchmark::DoNotOptimize(preview->currentPageImage().constBits());
        state.PauseTiming();
        auto& header = pentarix::dataRProfile().report().document().reportHeader();
        const bool named = header.control(QStringLiteral("CodeValue"))->text == window.Text5->text();
        const bool normed = header.control(QStringLiteral("Cell0_4"))->text != QStringLiteral("-");
        state.ResumeTiming();
        if (!named || !normed) {
            fail(state, "the page is not the examinee's, or has no norm");
            break;
        }
    }
    state.SetLabel(labelOf(before));
    if (auto* preview = pentarix::dataRProfile().report().preview()) preview->close();
    QApplication::processEvents();
    pentarix::FormSlotBase::discardAll();
}

// The first profile of a session, on a fresh copy of the clinic's file: the
// scoring window opened, one examinee scored, then from the press of the
// profile button to its page drawn, with the longest wait for window events
// meanwhile. The scoring window reads the clinic's figures ahead, between
// window events; range(1) 0 presses at once, before that reading is done
// (what is left of it is read then), 1 once it is done, as an operator who
// spent that long in the window finds it (ahead_ms: from the window's
// opening until the figures were ready, ahead_gap_ms: the longest wait for
// window events meanwhile), 2 presses at once in a session after one that
// read the figures and kept them at its end, as every session but a clinic's
// first finds them.
void ProfileFirstOpen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool afterReadingAhead = state.range(1) == 1;
    // An earlier session read the figures and kept them at its end.
    const bool afterAnEarlierSession = state.range(1) == 2;
    pentarix::bench::EventGaps gaps;
    pentarix::bench::EventGaps aheadGaps;
    double ahead = 0;
    int runs = 0;
    for (auto _ : state) {
        BenchFolder folder(n);
        pentarix::bench::QuietModal modal;
        if (afterAnEarlierSession) {
            {
                const auto earlier = pentarix::DataStore::of(folder.databasePath());
                while (!pentarix::profile::ClinicFigures::prepare(*earlier, pentarix::profile::ClinicFigures::kSliceRows)) {
                }
                if (!pentarix::profile::keepFiguresForNextSession())
                    return fail(state, "the earlier session kept no figures");
            }
            pentarix::FormSlotBase::discardAll();
        }
        const auto opened = std::chrono::steady_clock::now();
        FrmkLID& window = pentarix::form<FrmkLID>();
        window.show();
        QApplication::processEvents();
        const QString first = QString::fromStdString(pentarix::bench::clinicCode(0));
        if (!scored(window, modal, first)) return fail(state, "the first examinee was not scored");
        if (afterReadingAhead) {
            aheadGaps.start();
            const auto store = pentarix::DataStore::of(folder.databasePath());
            while (!pentarix::profile::ClinicFigures::prepare(*store, 0))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            aheadGaps.stop();
            ahead += std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
        }
        ++runs;
        const auto start = std::chrono::steady_clock::now();
        gaps.start();
        window.Command8->click();
        auto* preview = pentarix::dataRProfile().report().preview();
        if (preview) benchmark::DoNotOptimize(preview->currentPageImage().constBits());
        gaps.stop();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!preview || preview->pageCount() != 1) {
            return fail(state, "the profile was not shown: " + modal.take().join(QStringLiteral(" | ")).toStdString());
        }
        if (afterAnEarlierSession &&
            !pentarix::profile::ClinicFigures::current(*pentarix::DataStore::of(folder.databasePath())).takenUp()) {
            return fail(state, "the figures kept by the earlier session were not taken up");
        }
        if (afterAnEarlierSession &&
            !pentarix::profile::ClinicFigures::current(*pentarix::DataStore::of(folder.databasePath())).takenUp()) {
            return fail(state, "the figures kept by the earlier session were not taken up");
        }
        auto& header = pentarix::dataRProfile().report().document().reportHeader();
        if (header.control(QStringLiteral("CodeValue"))->text != first ||
            header.control(QStringLiteral("Cell0_4"))->text == QStringLiteral("-")) {
            return fail(state, "the page is not the examinee's, or has no norm");
        }
        preview->close();
        QApplication::processEvents();
        pentarix::FormSlotBase::discardAll();
        QApplication::processEvents();
    }
    state.counters["longest_gap_ms"] = gaps.longestMs();
    if (afterReadingAhead && runs > 0) {
        state.counters["ahead_ms"] = ahead / runs * 1e3;
        state.counters["ahead_gap_ms"] = aheadGaps.longestMs();
    }
    state.SetLabel(std::string(afterReadingAhead       ? "first in a session, after the reading ahead"
                               : afterAnEarlierSession ? "first in a session after one that kept the figures, pressed at once"
                                                       : "first in a session, pressed at once") +
                   "; targets <= 1000 ms, longest_gap_ms <= 100");
}

// The yardstick: the sums the profile needs read straight from the file by
// two plain statements, the scored examinees' genders, ages and scores and
// every answer sheet, summed up as the profile sums them.
void ProfileFiguresRaw(benchmark::State& state) {
    const BenchFolder& folder = BenchFolder::withExaminees(static_cast<int>(state.range(0)));
    const QByteArray path = QFile::encodeName(folder.databasePath());
    for (auto _ : state) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            fail(state, "the file did not open");
            break;
        }
        std::int64_t members = 0;
        std::array<std::int64_t, 5> scoreSums{};
        sqlite3_stmt* ide = nullptr;
        sqlite3_prepare_v2(db, "SELECT Jens, Sen, \"Date\", E, A, C, ES, O FROM IDE", -1, &ide, nullptr);
        while (sqlite3_step(ide) == SQLITE_ROW) {
            if (sqlite3_column_type(ide, 3) == SQLITE_NULL) continue;
            benchmark::DoNotOptimize(sqlite3_column_text(ide, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(ide, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(ide, 2));
            ++members;
            for (int f = 0; f < 5; ++f)
                scoreSums[static_cast<std::size_t>(f)] += sqlite3_column_int(ide, 3 + f);
        }
        sqlite3_finalize(ide);
        std::string select = "SELECT ";
        for (int item = 1; item <= 50; ++item)
            select += (item > 1 ? ",\"" : "\"") + std::to_string(item) + "\"";
        select += " FROM Answer";
        sqlite3_stmt* answer = nullptr;
        sqlite3_prepare_v2(db, select.c_str(), -1, &answer, nullptr);
        std::int64_t sheets = 0;
        std::array<std::int64_t, 50> sums{};
        std::array<std::int64_t, 50> squares{};
        while (sqlite3_step(answer) == SQLITE_ROW) {
            std::array<int, 50> v{};
            bool complete = true;
            for (int i = 0; i < 50 && complete; ++i) {
                const unsigned char* text = sqlite3_column_text(answer, i);
                complete = text && text[0] >= '1' && text[0] <= '5' && text[1] == 0;
                if (complete) v[static_cast<std::size_t>(i)] = text[0] - '0';
            }
            if (!complete) continue;
            ++sheets;
            for (std::size_t i = 0; i < 50; ++i) {
                sums[i] += v[i];
                squares[i] += v[i] * v[i];
            }
        }
        sqlite3_finalize(answer);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sums.data());
        benchmark::DoNotOptimize(squares.data());
        benchmark::DoNotOptimize(scoreSums.data());
        if (sheets != state.range(0) || members == 0) {
            fail(state, "not every sheet was read");
            break;
        }
    }
}

BENCHMARK(ProfileOpen)
    ->Args({100000, AsBefore})
    ->Args({100000, AfterScoring})
    ->Args({100000, AfterOtherProgram})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ProfileOpen)->Args({1000000, AsBefore})->Args({1000000, AfterScoring})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProfileFirstOpen)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(ProfileFiguresRaw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return pentarix::bench::runWithApplication(argc, argv);
}
