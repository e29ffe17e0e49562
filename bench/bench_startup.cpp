// Program start until the main window is shown, beside the start of a minimal
// Qt window program, both as whole processes with 0 examinees: on the
// offscreen platform and on an X display (xcb; on Windows, the windows
// platform, which Wine draws on the display it was started on). Each
// iteration starts the
// program and the minimal window showing Persian text one after the other,
// so both meet the same load of the machine; x_minimal is the program's
// median time over the minimal window's median.
//
// The X display is the one in DISPLAY, or else a virtual one (Xvfb with the
// openbox window manager) started for the run.
#include "support/bench_folder.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

using pentarix::bench::BenchFolder;

namespace {

// A virtual X display with a window manager, for the run.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            display_ = qEnvironmentVariable("DISPLAY");
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return;
        for (int number = 91; number < 99 && display_.isEmpty(); ++number) {
            const QString name = QStringLiteral(":%1").arg(number);
            server_ = std::make_unique<QProcess>();
            server_->start(QStringLiteral("Xvfb"), {name, QStringLiteral("-screen"), QStringLiteral("0"),
                                                    QStringLiteral("1280x1024x24"),
                                                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server_->waitForStarted(5000)) continue;
            // The server is up once a client can talk to it.
            for (int tries = 0; tries < 50 && display_.isEmpty(); ++tries) {
                QThread::msleep(100);
                if (server_->state() != QProcess::Running) break;
                QProcess probe;
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("DISPLAY"), name);
                probe.setProcessEnvironment(environment);
                probe.start(QStringLiteral("xdpyinfo"), {});
                if (probe.waitForFinished(5000) && probe.exitCode() == 0) display_ = name;
            }
        }
        if (display_.isEmpty()) return;
        manager_ = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        manager_->setProcessEnvironment(environment);
        manager_->start(QStringLiteral("openbox"), {});
        manager_->waitForStarted(5000);
        QThread::msleep(500);
    }
    ~VirtualDisplay() {
        for (QProcess* process : {manager_.get(), server_.get()}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) process->kill();
                process->waitForFinished(3000);
            }
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const QString& display() const { return display_; }

private:
    QString display_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> manager_;
};

VirtualDisplay& virtualDisplay() {
    static VirtualDisplay display;
    return display;
}

// Seconds from the start of the process to its clean exit; negative on failure.
double runToWindow(const QProcessEnvironment& environment, const QString& folder, const QString& program,
                   const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// range(0): 0 offscreen, 1 the desktop's platform on the X display.
void StartBesideMinimalWindow(benchmark::State& state) {
    const bool desktop = state.range(0) == 1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (desktop) {
        const QString display = virtualDisplay().display();
        if (display.isEmpty()) return pentarix::bench::fail(state, "no X display, and no Xvfb to make one");
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral(PENTARIX_DESKTOP_PLATFORM));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    BenchFolder folder;
    std::vector<double> program;
    std::vector<double> minimal;
    for (auto _ : state) {
        const double ours = runToWindow(environment, folder.path(), QStringLiteral(PENTARIX_PROGRAM),
                                        {QStringLiteral("--exit-when-shown")});
        const double theirs = runToWindow(environment, folder.path(), QStringLiteral(PENTARIX_MINIMAL_WINDOW),
                                          {QStringLiteral("--text")});
        if (ours < 0)
            return pentarix::bench::fail(state, "the program did not show its main window and exit cleanly");
        if (theirs < 0) return pentarix::bench::fail(state, "the minimal Qt window program failed");
        state.SetIterationTime(ours);
        program.push_back(ours);
        minimal.push_back(theirs);
    }
    state.counters["program_ms"] = median(program) * 1e3;
    state.counters["minimal_ms"] = median(minimal) * 1e3;
    state.counters["x_minimal"] = median(program) / median(minimal);
    state.SetLabel(std::string(desktop ? PENTARIX_DESKTOP_PLATFORM : "offscreen") +
                   ", 0 examinees; target x_minimal <= 1.5");
}

BENCHMARK(StartBesideMinimalWindow)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return pentarix::bench::runBenchmarks(argc, argv);
}
