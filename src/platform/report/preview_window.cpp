/*
 * Shows a report's Printout one page at a time in a resizable window, with tools to print, save as
 * PDF, zoom and move between pages. PreviewWindow keeps the printout, the current page and the
 * zoom, and hands all three to PageCanvas. PageCanvas renders the page image when it is first
 * painted and reuses that image until show() is called again. Each change of page, zoom or
 * printout ends in updateControls, which keeps the page box and the buttons' enabled states in
 * step. The window places itself before its first show and fits the page to its width on the first
 * showEvent; later resizes refit only while fit-width is in force.
 */
#include "platform/report/preview_window.h"
#include "data/left_to_right.h"

#include "data/value_text.h"
#include "platform/file_dialog.h"
#include "platform/fonts.h"
#include "platform/handlers.h"
#include "platform/long_work.h"
#include "platform/modal.h"
#include "platform/report/preview_texts.h"
#include "platform/twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pentarix::report {

namespace texts = preview_texts;

namespace {

// Twips are 1/1440 inch, so twips times kScreenDpi*zoom/1440 gives pixels: 11906 twips at zoom 1
// is 793.7 pixels.
constexpr double kScreenDpi = 96.0; // zoom 1: the page at its real size on a common screen
constexpr int kPaperMargin = 12;    // pixels of grey around the page
// setZoom clamps to this range, and updateControls disables zooming in or out once the zoom is
// within 1e-9 of an end.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// Where the screen has the room: a page's width with the tool bar above it.
constexpr int kPreferredWidth = 13800;
// Given to twips::size for the client area, then bounded by the screen's free room in
// placeOnScreen.
constexpr int kPreferredHeight = 11700;

// The window the operator is working in when the preview opens.
const QWidget* openerOf(const QWidget* preview) {
    // Once the preview is shown it may itself be the active window, and then there is no opener.
    const QWidget* active = QApplication::activeWindow();
    return active && active != preview ? active : nullptr;
}

// The frame a window manager draws around a window is known only once one
// is on screen: the opener's, or that of any window shown, tells it.
QMargins frameOf(const QWidget* window) {
    // frameGeometry includes the decoration and geometry does not, so the differences on each side
    // give the frame's thickness: an outer left of 100 and an inner left of 104 give 4.
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// With neither an opener nor another visible window the frame is taken as zero, and moveEvent
// corrects this once the real frame is seen.
QMargins expectedFrame(const QWidget* preview) {
    if (const QWidget* opener = openerOf(preview)) return frameOf(opener);
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top != preview && top->isVisible() && top->windowType() == Qt::Window) return frameOf(top);
    }
    return QMargins();
}

} // namespace

// The page on screen: drawn once per page and zoom, then only copied.
class PageCanvas final : public QWidget {
public:
    // paintEvent covers every pixel itself, with grey and the page.
    explicit PageCanvas(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

    // Drops the cached image so the next paint renders again. The fixed size is the page at this
    // zoom plus the margin on both sides, so the scroll area scrolls over it. Without a printout
    // it still takes 11906 by 16838 twips: at zoom 1 the width is ceil(793.7) = 794, plus 24,
    // giving 818.
    void show(const Printout* printout, int page, double zoom) {
        printout_ = printout;
        page_ = page;
        zoom_ = zoom;
        image_ = QImage();
        const QSize paper = printout ? printout->paperSize() : QSize(11906, 16838);
        const double scale = kScreenDpi * zoom / 1440.0;
        setFixedSize(static_cast<int>(std::ceil(paper.width() * scale)) + 2 * kPaperMargin,
                     static_cast<int>(std::ceil(paper.height() * scale)) + 2 * kPaperMargin);
        update();
    }

    // Renders only for a page inside the printout's range; otherwise returns a null image, and the
    // paint shows grey alone.
    const QImage& image() {
        if (image_.isNull() && printout_ && page_ >= 0 && page_ < printout_->pageCount()) {
            image_ = printout_->pageImage(page_, kScreenDpi * zoom_, devicePixelRatioF());
        }
        return image_;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QImage& page = image();
        if (page.isNull()) return;
        const QPoint at(kPaperMargin, kPaperMargin);
        // A dark rectangle offset by 3 pixels serves as a shadow. It uses the logical size, so it
        // matches the drawn page at any pixel ratio.
        painter.fillRect(QRect(at + QPoint(3, 3), page.deviceIndependentSize().toSize()), QColor(0x50, 0x50, 0x50));
        painter.drawImage(at, page);
    }

private:
    const Printout* printout_ = nullptr;
    int page_ = 0;
    double zoom_ = 1.0;
    QImage image_;
};

namespace {

// A button without a tip uses its text as its tooltip.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& tip = QString()) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip.isEmpty() ? text : tip);
    button->setFont(fonts::nazanin(10));
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The closing updateControls leaves paging, printing and PDF disabled until a printout arrives,
// since pageCount is 0.
PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportPreview"));
    // A window of its own that the operator can resize, maximise and minimise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setLayoutDirection(Qt::RightToLeft);
    buildControls();
    wire();
    // Only a starting size: placeOnScreen sizes the window again before it is first shown.
    resize(twips::size(kPreferredWidth, kPreferredHeight));
    updateControls();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildControls() {
    QWidget* bar = buildToolBar();
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PreviewPages"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new PageCanvas(scroll_);
    scroll_->setWidget(canvas_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(scroll_, 1);
}

// Printing, zoom and paging, in groups, with Close at the far end.
QWidget* PreviewWindow::buildToolBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    printButton = toolButton(bar, "printButton", texts::kPrint, texts::kPrintTip);
    pdfButton = toolButton(bar, "pdfButton", texts::kPdf, texts::kPdfTip);
    zoomInButton = toolButton(bar, "zoomInButton", texts::kZoomIn);
    zoomOutButton = toolButton(bar, "zoomOutButton", texts::kZoomOut);
    fitButton = toolButton(bar, "fitButton", texts::kFit);
    firstButton = toolButton(bar, "firstButton", texts::kFirst);
    previousButton = toolButton(bar, "previousButton", texts::kPrevious);
    auto* pageCaption = new QLabel(texts::kPage, bar);
    pageCaption->setFont(fonts::nazanin(10));
    pageBox = new QLineEdit(bar);
    pageBox->setObjectName(QStringLiteral("pageBox"));
    pageBox->setAlignment(Qt::AlignCenter);
    pageBox->setFixedWidth(56);
    // editingFinished fires only for text this validator accepts; showPage still clamps numbers
    // past the last page.
    pageBox->setValidator(new QIntValidator(1, 1000000, pageBox));
    pageCountLabel = new QLabel(bar);
    pageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
    pageCountLabel->setFont(fonts::nazanin(10));
    nextButton = toolButton(bar, "nextButton", texts::kNext);
    lastButton = toolButton(bar, "lastButton", texts::kLast);
    closeButton = toolButton(bar, "closeButton", texts::kClose);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    // A gap between groups where the list holds no control.
    const std::initializer_list<QWidget*> order = {printButton,  pdfButton,      nullptr,
                                                   zoomInButton, zoomOutButton,  fitButton,
                                                   nullptr,      firstButton,    previousButton,
                                                   pageCaption,  pageBox,        pageCountLabel,
                                                   nextButton,   lastButton};
    for (QWidget* control : order) {
        if (control) row->addWidget(control);
        else row->addSpacing(12);
    }
    row->addStretch(1);
    // The stretch pushes Close to the far end, which is the left side in the right-to-left layout.
    row->addWidget(closeButton);
    return bar;
}

void PreviewWindow::wire() {
    connectHandler(printButton, &QToolButton::clicked, this, &PreviewWindow::print);
    connectHandler(pdfButton, &QToolButton::clicked, this, &PreviewWindow::saveAsPdf);
    connectHandler(zoomInButton, &QToolButton::clicked, this, &PreviewWindow::zoomIn);
    connectHandler(zoomOutButton, &QToolButton::clicked, this, &PreviewWindow::zoomOut);
    connectHandler(fitButton, &QToolButton::clicked, this, &PreviewWindow::fitWidth);
    connectHandler(firstButton, &QToolButton::clicked, this, &PreviewWindow::firstPage);
    connectHandler(previousButton, &QToolButton::clicked, this, &PreviewWindow::previousPage);
    connectHandler(pageBox, &QLineEdit::editingFinished, this, &PreviewWindow::pageBoxEdited);
    connectHandler(nextButton, &QToolButton::clicked, this, &PreviewWindow::nextPage);
    connectHandler(lastButton, &QToolButton::clicked, this, &PreviewWindow::lastPage);
    connectHandler(closeButton, &QToolButton::clicked, this, &QWidget::close);
}

// A new printout always starts at its first page and keeps the current zoom without refitting. A
// null printout clears the title and leaves only grey.
void PreviewWindow::setPrintout(std::shared_ptr<const Printout> printout) {
    printout_ = std::move(printout);
    setWindowTitle(printout_ ? printout_->document().title : QString());
    page_ = 0;
    canvas_->show(printout_.get(), page_, zoom_);
    updateControls();
}

int PreviewWindow::pageCount() const { return printout_ ? printout_->pageCount() : 0; }

// Renders the current page now if it has not been painted yet.
const QImage& PreviewWindow::currentPageImage() { return canvas_->image(); }

// The clamp maps any number into the pages, and gives 0 when there are none. The canvas is redrawn
// and scrolled to the top only when the page really changes. The controls are refreshed in every
// case, which rewrites the page box after an entry past the end.
void PreviewWindow::showPage(int page) {
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page != page_) {
        page_ = page;
        canvas_->show(printout_.get(), page_, zoom_);
        scroll_->verticalScrollBar()->setValue(0);
    }
    updateControls();
}

// The box counts from 1 and showPage from 0: entering 3 shows index 2.
void PreviewWindow::pageBoxEdited() { showPage(pageBox->text().toInt() - 1); }

// A zoom within 1e-9 of the current one does nothing, so repeated fits at the same width do not
// redraw.
void PreviewWindow::setZoom(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (std::abs(zoom - zoom_) < 1e-9) return;
    zoom_ = zoom;
    canvas_->show(printout_.get(), page_, zoom_);
    updateControls();
}

// Each step multiplies by 1.25: 1, 1.25, 1.5625 and so on, clamped at 4. A zoom chosen by hand
// stops the page from following the window's width.
void PreviewWindow::zoomIn() {
    followWidth_ = false;
    setZoom(zoom_ * 1.25);
}

void PreviewWindow::zoomOut() {
    followWidth_ = false;
    setZoom(zoom_ / 1.25);
}

// The room is the viewport's width less both margins and a scroll bar's width, which is taken off
// even when no bar shows. Below 51 pixels of room the zoom stays as it is. Example: a viewport of
// 842 and a bar of 16 leave 802; the paper of 11906 twips is 793.7 pixels, so the zoom becomes
// about 1.01.
void PreviewWindow::fitWidth() {
    followWidth_ = true;
    if (!printout_) return;
    const int room = scroll_->viewport()->width() - 2 * kPaperMargin - scroll_->verticalScrollBar()->sizeHint().width();
    const double pageWidth = printout_->paperSize().width() * kScreenDpi / 1440.0;
    if (room > 50) setZoom(room / pageWidth);
}

// With no pages the box shows 0. A paging button is enabled only where a page lies in its
// direction, and print, PDF and each added action need at least one page.
void PreviewWindow::updateControls() {
    const int count = pageCount();
    pageBox->setText(QString::number(count ? page_ + 1 : 0));
    pageCountLabel->setText(texts::kOf.arg(count));
    firstButton->setEnabled(page_ > 0);
    previousButton->setEnabled(page_ > 0);
    nextButton->setEnabled(page_ + 1 < count);
    lastButton->setEnabled(page_ + 1 < count);
    zoomInButton->setEnabled(zoom_ < kMaxZoom - 1e-9);
    zoomOutButton->setEnabled(zoom_ > kMinZoom + 1e-9);
    printButton->setEnabled(count > 0);
    pdfButton->setEnabled(count > 0);
    for (QToolButton* button : actionButtons_) button->setEnabled(count > 0);
}

// An added action goes after the PDF button and after any actions added before it, placed by
// counting them. The cast depends on the bar's layout being the QHBoxLayout made in buildToolBar.
QToolButton* PreviewWindow::addAction(const QString& name, const QString& label, const QString& tip,
                                      const std::function<void(QWidget*)>& run) {
    auto* row = static_cast<QHBoxLayout*>(pdfButton->parentWidget()->layout());
    QToolButton* button = toolButton(pdfButton->parentWidget(), "", label, tip);
    button->setObjectName(name);
    row->insertWidget(row->indexOf(pdfButton) + 1 + static_cast<int>(actionButtons_.size()), button);
    actionButtons_.push_back(button);
    // run is copied into the lambda, so the caller's function need not outlive the button. The
    // window is what it receives, and runHandler wraps it as it does the other handlers.
    QObject::connect(button, &QToolButton::clicked, this, [this, run] { runHandler(this, [&] { run(this); }); });
    button->setEnabled(pageCount() > 0);
    return button;
}

// Proposes the documents folder and the report's file name, else its title, else report, with
// slashes turned into dashes. A name chosen without .pdf gets it added. Only a fully written file
// returns true. A cancelled dialog, or work that ends neither Done nor Failed, returns false with
// no message.
bool PreviewWindow::saveAsPdf() {
    if (!printout_) return false;
    platform::FileDialogRequest request;
    request.title = texts::kPdfDialogTitle;
    request.directory = platform::documentsFolder();
    const ReportDocument& document = printout_->document();
    QString name = document.fileName.isEmpty() ? document.title : document.fileName;
    // One file in the folder proposed, whatever the name holds.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    request.fileName = (name.isEmpty() ? QStringLiteral("report") : name) + QStringLiteral(".pdf");
    request.filter = texts::kPdfFilter;
    QString path = platform::modal().saveFileName(this, request);
    if (path.isEmpty()) return false;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    // The printout stays with the work even if the preview is shown anew.
    const std::shared_ptr<const Printout> printout = printout_;
    platform::WorkEnd end = platform::WorkEnd::Failed;
    {
        // The block ends the LongWork's life before any message box appears; its size is the page
        // count.
        platform::LongWork work(this, texts::kPdfProgress, printout->pageCount());
        end = printout->writePdf(path, work.unitDone());
    }
    if (end == platform::WorkEnd::Done) {
        platform::modal().messageBox(
            this, texts::kPdfSaved + QLatin1Char('\n') + shownPath(path), texts::kPdfSavedTitle,
            platform::style::kIconInformation | platform::style::kRightToLeftReading);
        return true;
    }
    if (end != platform::WorkEnd::Failed) return false;
    platform::modal().messageBox(this, texts::kPdfFailed + QLatin1Char('\n') + shownPath(path),
                                 texts::kPdfFailedTitle,
                                 platform::style::kIconExclamation | platform::style::kRightToLeftReading);
    return false;
}

// Only Failed brings a message; Done returns true, and any other end returns false quietly.
bool PreviewWindow::print() {
    if (!printout_) return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!platform::modal().printDialog(this, printer, 1, pageCount())) return false;
    const std::shared_ptr<const Printout> printout = printout_;
    platform::WorkEnd end = platform::WorkEnd::Failed;
    {
        // A page range from the dialog uses its from and to pages; anything else covers all pages.
        // Pages 3 to 5 give 3 units, and the progress never has fewer than 1.
        const int from = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 1;
        const int to = printer.printRange() == QPrinter::PageRange ? printer.toPage() : pageCount();
        platform::LongWork work(this, texts::kPrintProgress, std::max(1, to - from + 1));
        end = printout->print(printer, work.unitDone());
    }
    if (end != platform::WorkEnd::Failed) return end == platform::WorkEnd::Done;
    platform::modal().messageBox(this, texts::kPrintFailed, texts::kPdfFailedTitle,
                                 platform::style::kIconExclamation | platform::style::kRightToLeftReading);
    return false;
}

// PageDown and PageUp change the page, and the standard Print, ZoomIn and ZoomOut sequences act
// like their buttons. Any other key goes to QWidget, which ignores it so that it can reach the
// parent.
void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    bool taken = true;
    runHandler(this, [&] {
        if (event->matches(QKeySequence::Print)) {
            print();
        } else if (event->key() == Qt::Key_PageDown) {
            nextPage();
        } else if (event->key() == Qt::Key_PageUp) {
            previousPage();
        } else if (event->matches(QKeySequence::ZoomIn)) {
            zoomIn();
        } else if (event->matches(QKeySequence::ZoomOut)) {
            zoomOut();
        } else {
            taken = false;
        }
    });
    if (!taken) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PreviewWindow::setVisible(bool visible) {
    // Placed before the first show lays the window out, so that the page is
    // fitted to the width it opens with.
    if (visible && !placed_) {
        // placed_ limits this to the first show; hiding and showing again keeps wherever the
        // operator moved the window.
        placed_ = true;
        placeOnScreen(expectedFrame(this));
    }
    QWidget::setVisible(visible);
}

// Its preferred size where the room allows, at the top of the free area,
// across from the opener where one side leaves more of it uncovered.
void PreviewWindow::placeOnScreen(const QMargins& frame) {
    const QWidget* opener = openerOf(this);
    const QScreen* target = opener ? opener->screen() : screen();
    if (!target) return;
    const QRect room = target->availableGeometry();
    // The client size is the preferred size bounded by the free room less the frame, so that the
    // whole window, frame included, fits inside.
    const QSize client = twips::size(kPreferredWidth, kPreferredHeight).boundedTo(room.size().shrunkBy(frame));
    QRect outer(room.topLeft(), client.grownBy(frame));
    // Two candidates: the top-left of the free area, and the same rectangle moved to its right
    // edge. Example: with a room 1920 wide and a window 1000 wide, the right one starts at x 920;
    // against an opener at x 0 to 799 the left one hides 800 columns of it and the right one none,
    // so the right one wins. A tie keeps the left.
    QRect atRight = outer.translated(room.right() - outer.right(), 0);
    if (opener) {
        const QRect covered = opener->frameGeometry();
        const auto hidden = [&covered](const QRect& r) {
            const QRect both = r.intersected(covered);
            return both.width() * both.height();
        };
        if (hidden(atRight) < hidden(outer)) outer = atRight;
    } else {
        // With no opener the window is centred across the screen and keeps its top.
        outer.moveCenter(QPoint(room.center().x(), outer.center().y()));
    }
    // resize takes the client size, while move places the frame's top-left corner.
    resize(client);
    move(outer.topLeft());
}

void PreviewWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The frame met on screen may be larger than the one expected: bring it
    // inside once, and leave later moves to the operator.
    if (frameSeen_ || !isVisible() || frameGeometry() == geometry()) return;
    frameSeen_ = true;
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    // If the frame spills outside the free area, the window is placed again using the frame it
    // really has.
    if (!room.isEmpty() && !room.contains(frameGeometry())) placeOnScreen(frameOf(this));
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Refits only after the first show's fit, and only while no zoom has been chosen by hand
    // since.
    if (fitted_ && followWidth_) fitWidth();
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page fills the window's width the first time it opens.
    if (!fitted_) {
        fitted_ = true;
        fitWidth();
    }
}

} // namespace pentarix::report
