// Renders the program's SVG artwork to PNG pictures at their natural size, at
// build time, so the program loads ready pictures instead of laying out the
// artwork's text when a window opens. With --size, renders square pictures of
// that many pixels a side instead (the installed icon's sizes).
//
//   render_pictures [--size PIXELS] OUTPUT_FOLDER INPUT.svg...
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int first = 1;
    int side = 0;
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
        side = std::atoi(argv[2]);
        first = 3;
    }
    if (argc < first + 2 || (first == 3 && side <= 0)) {
        std::fprintf(stderr, "usage: render_pictures [--size PIXELS] OUTPUT_FOLDER INPUT.svg...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[first]));
    out.mkpath(QStringLiteral("."));
    for (int i = first + 1; i < argc; ++i) {
        const QString input = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(input);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "not an SVG picture: %s\n", argv[i]);
            return 1;
        }
        QImage image(side > 0 ? QSize(side, side) : renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            renderer.render(&painter);
        }
        const QString output = out.filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".png"));
        if (!image.save(output)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
            return 1;
        }
    }
    return 0;
}
