/*
 * Polls for the visible long-work window and reports once its bar stands strictly between zero and
 * maximum.
 */
#include "support/progress_watch.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>

namespace pentarix::test {

QWidget* progressWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("LongWorkWindow") && top->isVisible()) return top;
    }
    return nullptr;
}

void ProgressWatcher::start() { QTimer::singleShot(0, qApp, [this] { look(); }); }

void ProgressWatcher::look() {
    QWidget* window = progressWindow();
    auto* bar = window ? window->findChild<QProgressBar*>(QStringLiteral("progressBar")) : nullptr;
    // Otherwise looks again on the next zero-timer, so the watcher must outlive the polling.
    if (bar && bar->value() > 0 && bar->value() < bar->maximum()) {
        seenMidway = true;
        midway_(*window);
        return;
    }
    start();
}

} // namespace pentarix::test
