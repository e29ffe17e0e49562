#pragma once

#include "platform/pdf_viewer.h"

#include <QScrollArea>
#include <QString>
#include <QStringList>

class QPrinter;
class QVBoxLayout;

namespace pentarix::platform {

// Shows a PDF whose pages were rendered to pictures at build time, for a
// system whose Qt has no PDF engine (Windows). The pictures of "<name>.pdf"
// are <picturesFolder>/<name>/page-001.png, page-002.png, ...; the PDF
// itself must be there too, as the viewer with the engine would read it.
// Keys as in the print preview: + and - (or Ctrl and the wheel) zoom, 0
// fits the pages to the width, Page Up / Page Down, Ctrl+P prints.
class PagePicturesViewer final : public QScrollArea, public PdfViewer {
public:
    PagePicturesViewer(QWidget* parent, const QString& picturesFolder);

    QWidget* widget() override { return this; }
    bool load(const QString& path) override;
    int pageCount() const override { return static_cast<int>(pages_.size()); }

    // 1 is the page as wide as the view; the zoom steps by a quarter.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void zoomIn() { setZoom(zoom_ + 0.25); }
    void zoomOut() { setZoom(zoom_ - 0.25); }
    // The page whose top is at or nearest above the top of the view, from 0.
    int currentPage() const;
    void showPage(int page);
    // Asks for the printer through the modal seam and prints; false when
    // cancelled or nothing is loaded.
    bool print();
    // Draws pages first..last (from 1) on the printer, each fitted to the
    // paper; false when the printer could not start.
    bool printTo(QPrinter& printer, int first, int last) const;

    // The picture folder the build puts beside the program.
    static QString picturesBesideProgram();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutPages();

    QString picturesFolder_;
    QStringList pages_;
    QWidget* sheet_;
    QVBoxLayout* column_;
    double zoom_ = 1.0;
};

} // namespace pentarix::platform
