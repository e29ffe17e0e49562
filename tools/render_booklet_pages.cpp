// Renders each page of a PDF to a PNG picture at build time, for a program
// built where Qt has no PDF engine: it shows the pictures instead. Old
// pictures in the output folder go first, so that a shorter booklet leaves
// none of a longer one behind.
//
//   render_booklet_pages DPI INPUT.pdf OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/page-001.png, page-002.png, ...
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: render_booklet_pages DPI INPUT.pdf OUTPUT_FOLDER\n");
        return 2;
    }
    const int dpi = std::atoi(argv[1]);
    QPdfDocument document;
    if (document.load(QString::fromLocal8Bit(argv[2])) != QPdfDocument::Error::None ||
        document.pageCount() == 0) {
        std::fprintf(stderr, "cannot read the PDF %s\n", argv[2]);
        return 1;
    }
    QDir out(QString::fromLocal8Bit(argv[3]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[3]);
        return 1;
    }
    for (const QString& old : out.entryList({QStringLiteral("page-*.png")}, QDir::Files))
        out.remove(old);
    for (int page = 0; page < document.pageCount(); ++page) {
        // Points are 1/72 inch.
        const QSizeF points = document.pagePointSize(page);
        const QSize pixels = (points * dpi / 72.0).toSize();
        QImage rendered = document.render(page, pixels);
        // Transparent where the page draws nothing: the paper is white.
        QImage paper(pixels, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, rendered);
        const QString name =
            out.filePath(QStringLiteral("page-%1.png").arg(page + 1, 3, 10, QLatin1Char('0')));
        if (!paper.save(name)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
