#include "platform/page_pictures_viewer.h"
#include "platform/pdf_viewer.h"

namespace pentarix::platform {

// Without the PDF engine the booklet's pages are the pictures the build
// rendered beside the program.
PdfViewer* createPdfViewer(QWidget* parent) {
    return new PagePicturesViewer(parent, PagePicturesViewer::picturesBesideProgram());
}

} // namespace pentarix::platform
