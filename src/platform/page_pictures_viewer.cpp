/*
 * Shows a booklet PDF as a column of pre-rendered PNG pages in a scroll area, and prints them.
 * load() accepts a file only when it begins with the PDF signature, then gathers that booklet's
 * page pictures in name order. layOutPages() rebuilds one label per page, scaled to the view's
 * width times the zoom. Zooming, resizing and paging all pass through currentPage() and
 * showPage(), which read the layout's item geometries, so the layout must be settled before either
 * is called. Key and wheel input runs inside runHandler.
 */
#include "platform/page_pictures_viewer.h"

#include "platform/handlers.h"
#include "platform/modal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace pentarix::platform {

namespace {

// setZoom clamps to this range, so quarter steps from 1.0 reach 4.0 after twelve zoomIn calls and
// 0.25 after three zoomOut calls.
constexpr double kSmallestZoom = 0.25;
constexpr double kLargestZoom = 4.0;
// Serves as both the space between pages and the margin around them. currentPage and showPage
// allow for it, so a shown page's top sits one gap below the view's top.
constexpr int kGap = 8;

} // namespace

PagePicturesViewer::PagePicturesViewer(QWidget* parent, const QString& picturesFolder)
    : QScrollArea(parent), picturesFolder_(picturesFolder), sheet_(new QWidget),
      column_(new QVBoxLayout(sheet_)) {
    // Pages read top to bottom; the scroll bar stays where a reader expects it.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    column_->setSpacing(kGap);
    column_->setContentsMargins(kGap, kGap, kGap, kGap);
    setWidget(sheet_);
}

QString PagePicturesViewer::picturesBesideProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("booklet"));
}

bool PagePicturesViewer::load(const QString& path) {
    pages_.clear();
    const QFileInfo pdf(path);
    // The pictures are of the booklet: a file that is no PDF under its name
    // shows nothing, as the PDF engine shows nothing of it.
    QFile file(path);
    // Short-circuits, so the file is opened only when the path is a regular file. A file shorter
    // than the five signature bytes fails the comparison.
    const bool isPdf = pdf.isFile() && file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
    if (isPdf) {
        // For "/x/booklet.pdf" completeBaseName gives "booklet", and for "a.b.pdf" it gives "a.b".
        // That name is the subfolder of picturesFolder_ that holds the pages.
        const QDir pictures(QDir(picturesFolder_).filePath(pdf.completeBaseName()));
        // QDir::Name sorts by text, so the zero-padded numbers keep page order; unpadded,
        // "page-10" would come before "page-2".
        for (const QString& name :
             pictures.entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name)) {
            pages_.append(pictures.filePath(name));
        }
    }
    layOutPages();
    // Each load starts at the first page, including a failed load that leaves the column empty.
    verticalScrollBar()->setValue(0);
    return !pages_.isEmpty();
}

void PagePicturesViewer::layOutPages() {
    // takeAt returns null once the layout is empty; every label from the last layout is deleted
    // with its item.
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Example: a viewport 816 wide at zoom 1.25 gives (816 - 16) × 1.25 = 1000 px. max keeps the
    // width at least 1 when the view is narrower than two gaps.
    const int width = std::max(1, static_cast<int>(std::lround((viewport()->width() - 2 * kGap) * zoom_)));
    for (const QString& page : pages_) {
        auto* label = new QLabel(sheet_);
        const QImage picture(page);
        // Each picture is decoded again on every relayout. A missing or unreadable file gives a
        // null image and an empty label.
        label->setPixmap(QPixmap::fromImage(picture.scaledToWidth(width, Qt::SmoothTransformation)));
        column_->addWidget(label, 0, Qt::AlignHCenter);
        // The layout would show it at the next event and leave it out until then.
        label->show();
    }
    sheet_->adjustSize();
    // The pages' places are known now, not at the next event: paging reads them.
    column_->activate();
}

void PagePicturesViewer::setZoom(double zoom) {
    const double wanted = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    // An unchanged zoom, such as zoomIn at 4.0, returns here without a relayout.
    if (wanted == zoom_) return;
    // The page in view stays in view.
    const int page = currentPage();
    zoom_ = wanted;
    layOutPages();
    showPage(page);
    // A Persian page starts at its right edge.
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

int PagePicturesViewer::currentPage() const {
    const int top = verticalScrollBar()->value();
    int current = 0;
    // Tops grow down the column, so the last page whose top is at or above top + gap wins. With
    // tops 8, 1008 and 2008 and a scroll value of 1000, page 1 is current.
    for (int i = 0; i < column_->count(); ++i) {
        if (column_->itemAt(i)->geometry().top() <= top + kGap) current = i;
    }
    return current;
}

void PagePicturesViewer::showPage(int page) {
    if (column_->count() == 0) return;
    // Clamped, so Page Down on the last page and Page Up on the first stay put.
    page = std::clamp(page, 0, column_->count() - 1);
    // A page top of 1008 scrolls to 1000, which currentPage reads back as the same page.
    verticalScrollBar()->setValue(column_->itemAt(page)->geometry().top() - kGap);
}

bool PagePicturesViewer::print() {
    if (pages_.isEmpty()) return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!modal().printDialog(this, printer, 1, pageCount())) return false;
    // Only an explicit page range limits the print; any other choice prints every page.
    const bool range = printer.printRange() == QPrinter::PageRange;
    return printTo(printer, range ? printer.fromPage() : 1, range ? printer.toPage() : pageCount());
}

bool PagePicturesViewer::printTo(QPrinter& printer, int first, int last) const {
    // Out-of-range bounds are pulled into 1..pageCount. An empty range returns false before the
    // painter starts.
    first = std::max(first, 1);
    last = std::min(last, pageCount());
    if (first > last) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (int page = first; page <= last; ++page) {
        // The painter's first page is already open, so a new sheet is started only before later
        // pages.
        if (page > first) printer.newPage();
        const QImage picture(pages_[page - 1]);
        const QRect paper = painter.viewport();
        // Keeps the picture's proportions and anchors it at the paper's top-left corner.
        const QSize fitted = picture.size().scaled(paper.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(paper.topLeft(), fitted), picture);
    }
    return painter.end();
}

void PagePicturesViewer::keyPressEvent(QKeyEvent* event) {
    // Only the last branch clears this, so keys the viewer does not use keep the scroll area's own
    // handling.
    bool taken = true;
    runHandler(this, [&] {
        if (event->matches(QKeySequence::Print)) {
            print();
        } else if (event->key() == Qt::Key_PageDown) {
            showPage(currentPage() + 1);
        } else if (event->key() == Qt::Key_PageUp) {
            showPage(currentPage() - 1);
        } else if (event->matches(QKeySequence::ZoomIn) || event->key() == Qt::Key_Plus) {
            zoomIn();
        } else if (event->matches(QKeySequence::ZoomOut) || event->key() == Qt::Key_Minus) {
            zoomOut();
        } else if (event->key() == Qt::Key_0) {
            // Zoom 1.0 makes the pages exactly as wide as the view.
            setZoom(1.0);
        } else {
            taken = false;
        }
    });
    if (!taken) QScrollArea::keyPressEvent(event);
}

void PagePicturesViewer::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the wheel scrolls as usual.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    runHandler(this, [&] {
        // A zero vertical delta, as from a sideways wheel, leaves the zoom alone.
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
    });
}

void PagePicturesViewer::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so the viewport already has its new width when layOutPages
    // reads it.
    QScrollArea::resizeEvent(event);
    // The pictures follow the view's width.
    const int page = currentPage();
    layOutPages();
    showPage(page);
}

} // namespace pentarix::platform
