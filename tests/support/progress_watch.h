#pragma once

#include <QWidget>

#include <functional>

namespace pentarix::test {

// The progress window of long work, while it is shown; nullptr otherwise.
QWidget* progressWindow();

// Watches long work from zero-timers: each runs only when window events run
// while the work goes on. Once the bar stands between its ends the work is
// seen midway; then the watcher does what the case asks.
class ProgressWatcher {
public:
    explicit ProgressWatcher(std::function<void(QWidget& window)> midway) : midway_(std::move(midway)) {}
    void start();
    bool seenMidway = false;

private:
    void look();
    std::function<void(QWidget&)> midway_;
};

} // namespace pentarix::test
