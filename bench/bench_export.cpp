// The list of every examinee exported with the answers: as CSV beside the
// sqlite3 shell writing the same rows (the same join, the same columns) in
// the same run, as an SPSS file beside the CSV export of the same list in
// the same run, and as an Excel workbook or an SPSS file with its time and
// the peak resident memory of a process that does nothing else, beside the
// database file; and for each, the longest the windows waited for their
// events meanwhile.
//
// Run:  bench_export --benchmark_filter=/100000
#include "data/record_view.h"
#include "data/sqlite.h"
#include "scoring/list_export.h"
#include "support/bench_folder.h"
#include "support/clinic_data.h"
#include "support/event_gaps.h"
#include "support/peak_memory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <string>

using pentarix::RecordView;
using pentarix::bench::BenchFolder;
using pentarix::bench::fail;
using pentarix::bench::peakResidentKB;
namespace list_export = pentarix::list_export;

namespace {

// The export's columns and join, for the sqlite3 shell.
std::string joinedRows() {
    std::string sql = "SELECT IDE.Code";
    for (const QString& field : list_export::fields({true, true}).mid(1)) {
        sql += ", IDE." + pentarix::sql::quoteIdentifier(field.toStdString());
    }
    for (int item = 1; item <= 50; ++item) sql += ", Answer." + pentarix::sql::quoteIdentifier(std::to_string(item));
    return sql + " FROM IDE LEFT JOIN Answer ON Answer.Code = trim(IDE.Code) ORDER BY IDE.rowid;";
}

// Lines ended by CR LF; no generated value holds a line break.
qint64 csvLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    qint64 lines = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        lines += chunk.count('\n');
    }
    return lines;
}

// The rows of the first sheet of a workbook, counted by Python's zipfile.
qint64 xlsxRows(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys,zipfile\n"
                                 "z=zipfile.ZipFile(sys.argv[1]);n=0\n"
                                 "with z.open('xl/worksheets/sheet1.xml') as f:\n"
                                 "  for b in iter(lambda: f.read(1<<20), b''): n+=b.count(b'<row ')\n"
                                 "print(n)"),
                  path});
    if (!python.waitForFinished(300000) || python.exitCode() != 0) return -1;
    return python.readAllStandardOutput().trimmed().toLongLong();
}

// The cases of an SPSS file, counted by PSPP reading every one of them: a
// file cut short or torn fails to read.
qint64 savCases(const QString& path) {
    const QString syntax = path + QStringLiteral(".count.sps");
    const QString out = path + QStringLiteral(".count.csv");
    QFile file(syntax);
    if (!file.open(QIODevice::WriteOnly)) return -1;
    file.write(QStringLiteral("GET FILE='%1'.\nCOMPUTE whole=1.\nAGGREGATE OUTFILE=* /BREAK=whole /cases=N.\n"
                                     "FORMATS cases (F12.0).\nLIST cases.\n")
                   .arg(path)
                   .toUtf8());
    file.close();
    QProcess pspp;
    pspp.start(QStringLiteral("pspp"), {QStringLiteral("-O"), QStringLiteral("format=csv"), QStringLiteral("-o"), out, syntax});
    if (!pspp.waitForFinished(600000) || pspp.exitCode() != 0) return -1;
    QFile read(out);
    if (!read.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> lines = read.readAll().trimmed().split('\n');
    QFile::remove(syntax);
    QFile::remove(out);
    bool ok = false;
    const qint64 cases = lines.isEmpty() ? -1 : lines.back().split(',').back().trimmed().toLongLong(&ok);
    return ok ? cases : -1;
}

qint64 rowsOf(list_export::Format format, const QString& path) {
    switch (format) {
    case list_export::Format::Csv:
        return csvLines(path) - 1;
    case list_export::Format::Xlsx:
        return xlsxRows(path) - 1;
    case list_export::Format::Sav:
        break;
    }
    return savCases(path);
}

void CsvWithAnswers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BenchFolder& folder = BenchFolder::withExaminees(n);
    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    view.readRows(); // as the preview holds them
    const QString ours = QDir(folder.path()).filePath(QStringLiteral("list.csv"));
    const QString theirs = QDir(folder.path()).filePath(QStringLiteral("sqlite3.csv"));
    double oursSeconds = 0;
    double sqliteSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto result = list_export::write(view, {true, true}, list_export::Format::Csv, ours);
        const double a = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        QProcess shell;
        shell.setStandardOutputFile(theirs);
        clock.restart();
        shell.start(QStringLiteral(PENTARIX_SQLITE3_CLI),
                    {QStringLiteral("-csv"), QStringLiteral("-header"), folder.databasePath(),
                     QString::fromStdString(joinedRows())});
        const bool shellDone = shell.waitForFinished(600000) && shell.exitCode() == 0;
        const double b = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(a);
        if (!result.ok() || csvLines(ours) != n + 1) {
            fail(state, "our CSV file is missing or has the wrong number of rows");
            break;
        }
        if (!shellDone || csvLines(theirs) != n + 1) {
            fail(state, "the sqlite3 shell's CSV file is missing or has the wrong number of rows");
            break;
        }
        oursSeconds += a;
        sqliteSeconds += b;
    }
    state.counters["ours_s"] = oursSeconds / static_cast<double>(state.iterations());
    state.counters["sqlite3_s"] = sqliteSeconds / static_cast<double>(state.iterations());
    state.counters["x_sqlite3"] = oursSeconds / sqliteSeconds;
    state.counters["ours_MB"] = static_cast<double>(QFileInfo(ours).size()) / 1e6;
    state.counters["sqlite3_MB"] = static_cast<double>(QFileInfo(theirs).size()) / 1e6;
    state.SetLabel("target x_sqlite3 <= 2");
}

// The SPSS file of every examinee with the answers, beside the CSV export of
// the same list in the same run.
void SpssBesideCsv(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BenchFolder& folder = BenchFolder::withExaminees(n);
    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    view.readRows(); // as the preview holds them
    const QString sav = QDir(folder.path()).filePath(QStringLiteral("list.sav"));
    const QString csv = QDir(folder.path()).filePath(QStringLiteral("beside.csv"));
    double savSeconds = 0;
    double csvSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto savResult = list_export::write(view, {true, true}, list_export::Format::Sav, sav);
        const double a = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        clock.restart();
        const auto csvResult = list_export::write(view, {true, true}, list_export::Format::Csv, csv);
        const double b = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(a);
        if (!savResult.ok() || savCases(sav) != n) {
            fail(state, "the SPSS file is missing, torn or has the wrong number of cases");
            break;
        }
        if (!csvResult.ok() || csvLines(csv) != n + 1) {
            fail(state, "the CSV file is missing or has the wrong number of rows");
            break;
        }
        savSeconds += a;
        csvSeconds += b;
    }
    state.counters["sav_s"] = savSeconds / static_cast<double>(state.iterations());
    state.counters["csv_s"] = csvSeconds / static_cast<double>(state.iterations());
    state.counters["x_csv"] = savSeconds / csvSeconds;
    state.counters["sav_MB"] = static_cast<double>(QFileInfo(sav).size()) / 1e6;
    state.SetLabel("target x_csv <= 1.5");
}

// The measuring process: a window, the view of every examinee read, then
// the workbook (or, with "sav", the SPSS file) written with its progress
// over the window; prints the seconds of the write and the peak resident
// memory.
int exportChild(int argc, char** argv) {
    if (argc < 4) return 2;
    const bool sav = argc > 4 && std::strcmp(argv[4], "sav") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    RecordView view(QString::fromLocal8Bit(argv[2]), QStringLiteral("IDE"));
    view.readRows();
    QElapsedTimer clock;
    clock.start();
    const auto result = list_export::write(view, {true, true}, sav ? list_export::Format::Sav : list_export::Format::Xlsx,
                                           QString::fromLocal8Bit(argv[3]), &window);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (!result.ok()) return 3;
    std::printf("%.3f %.0f\n", seconds, peakResidentKB());
    return 0;
}

// The peak resident memory of a process that writes the file: range(1) 0
// the Excel workbook, 1 the SPSS file.
void ExcelWithAnswers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool sav = state.range(1) == 1;
    const auto format = sav ? list_export::Format::Sav : list_export::Format::Xlsx;
    const BenchFolder& folder = BenchFolder::withExaminees(n);
    const QString target = QDir(folder.path()).filePath(QStringLiteral("list") + list_export::ending(format));
    const double fileMB = static_cast<double>(QFileInfo(folder.databasePath()).size()) / (1024.0 * 1024.0);
    double peakMB = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--export-child"), folder.databasePath(), target,
                     sav ? QStringLiteral("sav") : QStringLiteral("xlsx")});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            fail(state, "the exporting process failed: " + child.readAllStandardError().toStdString());
            break;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(figures.value(0).toDouble());
        peakMB = figures.value(1).toDouble() / 1024.0;
        if (rowsOf(format, target) != n) {
            fail(state, "the file is missing or has the wrong number of rows");
            break;
        }
    }
    state.counters["peak_MB"] = peakMB;
    state.counters["file_MB"] = fileMB;
    state.counters["x_file"] = peakMB / fileMB;
    state.counters["out_MB"] = static_cast<double>(QFileInfo(target).size()) / 1e6;
    state.SetLabel(sav ? "SPSS; target x_file <= 3 (peak of the whole exporting process)"
                       : "Excel; targets: <= 15 s, x_file <= 3 (peak of the whole exporting process)");
}

// The export of every examinee with the answers from a shown window, as the
// preview runs it: the longest wait for window events from the start of the
// export to the file in place. range(1): 0 CSV, 1 Excel, 2 SPSS.
void ExportEventGaps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto format = static_cast<list_export::Format>(state.range(1));
    const BenchFolder& folder = BenchFolder::withExaminees(n);
    QWidget window;
    window.resize(640, 480);
    window.show();
    RecordView view(folder.databasePath(), QStringLiteral("IDE"));
    view.readRows(); // as the preview holds them
    const QString target = QDir(folder.path()).filePath(QStringLiteral("gaps") + list_export::ending(format));
    pentarix::bench::EventGaps gaps;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        gaps.start();
        const auto result = list_export::write(view, {true, true}, format, target, &window);
        gaps.stop();
        if (!result.ok() || rowsOf(format, target) != n) {
            fail(state, "the file is missing or has the wrong number of rows");
            break;
        }
    }
    state.counters["longest_event_gap_ms"] = gaps.longestMs();
    state.counters["p99_event_gap_ms"] = gaps.percentile99Ms();
    const char* labels[] = {"CSV; target longest_event_gap_ms <= 100", "Excel; target longest_event_gap_ms <= 100",
                            "SPSS; target longest_event_gap_ms <= 100"};
    state.SetLabel(labels[state.range(1)]);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

void sizesAndFormats(benchmark::internal::Benchmark* b) {
    b->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1});
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

BENCHMARK(CsvWithAnswers)->Apply(sizes);
BENCHMARK(SpssBesideCsv)->Apply(sizes);
BENCHMARK(ExcelWithAnswers)->Apply(sizesAndFormats);
BENCHMARK(ExportEventGaps)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({1000000, 0})
    ->Args({1000000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--export-child") == 0) return exportChild(argc, argv);
    return pentarix::bench::runWithApplication(argc, argv);
}
