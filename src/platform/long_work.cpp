/*
 * Shows the progress of synchronous work running on the GUI thread, and keeps the interface drawn
 * while it runs. The work calls advance(), or the callable from unitDone(), after each unit. At
 * most every kSliceMs this lets events run, and only then does a window appear, once kShowAfterMs
 * has passed, unless a total of at least kShowAtOnce showed it at once. The window's Cancel and
 * close buttons reach LongWork::cancel() through onCancel_. The next advance() then returns false,
 * and the work must stop and destroy the LongWork, which deletes the window.
 */
#include "platform/long_work.h"

#include "platform/fonts.h"
#include "platform/long_work_texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>

namespace pentarix::platform {

namespace texts = long_work_texts;

// The progress of a piece of long work, above the window it was asked from.
class ProgressWindow final : public QDialog {
public:
    // onCancel runs at the first cancel only. The window never closes itself, because reject() is
    // overridden; the LongWork that made it deletes it.
    ProgressWindow(QWidget* owner, const QString& caption, int total, std::function<void()> onCancel)
        : QDialog(owner ? owner->window() : nullptr,
                  Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
          onCancel_(std::move(onCancel)) {
        setObjectName(QStringLiteral("LongWorkWindow"));
        setWindowTitle(texts::kTitle);
        setLayoutDirection(Qt::RightToLeft);
        // Nothing else takes input while the work runs: no second piece of
        // work starts and the owner is not closed under it.
        setWindowModality(Qt::ApplicationModal);
        caption_ = new QLabel(caption, this);
        caption_->setObjectName(QStringLiteral("captionLabel"));
        caption_->setWordWrap(true);
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("progressBar"));
        // With a total of 0 the range stays 0..1, since Qt draws a range of 0..0 as a busy
        // indicator rather than an empty bar.
        bar_->setRange(0, std::max(1, total));
        bar_->setValue(0);
        bar_->setTextVisible(false);
        count_ = new QLabel(this);
        count_->setObjectName(QStringLiteral("countLabel"));
        cancel_ = new QPushButton(texts::kCancel, this);
        cancel_->setObjectName(QStringLiteral("cancelButton"));
        cancel_->setAutoDefault(false);
        connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(18, 14, 18, 14);
        column->setSpacing(8);
        column->addWidget(caption_);
        column->addWidget(bar_);
        column->addWidget(count_);
        column->addWidget(cancel_, 0, Qt::AlignHCenter);
        fonts::setDialogFont(*this, fonts::boxes());
        setFixedWidth(420);
        show(0, total);
    }

    void setTotal(int total) { bar_->setRange(0, std::max(1, total)); }

    void show(int done, int total) {
        bar_->setValue(done);
        count_->setText(texts::kDoneOf.arg(done).arg(total));
    }

    // Over the middle of its owner, inside the owner's screen.
    void place() {
        adjustSize();
        const QWidget* owner = parentWidget();
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        QRect frame = frameGeometry();
        frame.moveCenter(owner ? owner->frameGeometry().center() : screen->availableGeometry().center());
        if (screen) {
            const QRect room = screen->availableGeometry();
            // With room from 0 to 1279 and a width of 420, the left edge is held between 0 and
            // 859. The std::max keeps the upper bound from falling below the lower when the window
            // is wider than the screen, which pins it to the left edge.
            frame.moveLeft(
                std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
            frame.moveTop(
                std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
        }
        move(frame.topLeft());
    }

    void reject() override {
        // Further clicks or close attempts while cancelling do nothing.
        if (cancelling_) return;
        cancelling_ = true;
        cancel_->setEnabled(false);
        caption_->setText(texts::kCancelling);
        onCancel_();
    }

protected:
    // The window's close button cancels too; the work closes the window.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        reject();
    }

private:
    std::function<void()> onCancel_;
    QLabel* caption_;
    QProgressBar* bar_;
    QLabel* count_;
    QPushButton* cancel_;
    bool cancelling_ = false;
};

LongWork::LongWork(QWidget* owner, const QString& caption, int total)
    : owner_(owner), caption_(caption), total_(total) {
    started_.start();
    sinceEvents_.start();
    // Smaller work waits for letEventsRun() to decide.
    if (total_ >= kShowAtOnce) showWindow();
}

LongWork::~LongWork() {
    // Deleted at once: the work is over, and a later event must not find it.
    delete window_.data();
}

void LongWork::cancel() {
    cancelled_ = true;
}

void LongWork::showWindow() {
    // The callback captures this, so the window must not outlive the LongWork; the destructor
    // deletes it.
    window_ = new ProgressWindow(owner_, caption_, total_, [this] { cancel(); });
    window_->place();
    window_->QDialog::show();
    window_->raise();
    window_->activateWindow();
    // Drawn before the first unit of work.
    QCoreApplication::processEvents();
    // The next slice counts from after the first paint, not from the start of the work.
    sinceEvents_.start();
}

// Raising the total to kShowAtOnce or more shows the window at once. The count label takes the new
// total at the next slice.
void LongWork::setTotal(int total) {
    total_ = total;
    if (window_)
        window_->setTotal(total_);
    else if (total_ >= kShowAtOnce)
        showWindow();
}

bool LongWork::advance(int done) {
    done_ = done;
    // Once cancelled, no more events run; done_ is still recorded.
    if (cancelled_) return false;
    if (sinceEvents_.elapsed() >= kSliceMs) letEventsRun(done);
    return !cancelled_;
}

void LongWork::letEventsRun(int done) {
    // Work that ends before kShowAfterMs never flashes a window.
    if (!window_ && started_.elapsed() >= kShowAfterMs) showWindow();
    if (window_) window_->show(done, total_);
    QCoreApplication::processEvents();
    sinceEvents_.start();
}

UnitDone LongWork::unitDone() {
    // The total passed to the callable is ignored; only the constructor and setTotal() set it. The
    // callable holds this, so it must not be called after the LongWork is destroyed.
    return [this](int done, int) { return advance(done); };
}

} // namespace pentarix::platform
