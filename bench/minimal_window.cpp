// The smallest Qt Widgets programs that show a window and exit once it is
// shown: the yardsticks for the program's own start. With --text the window
// shows one line of Persian text, so it pays the font scan and shaping that
// any program showing text pays.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(713, 579);
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        // A system without the face (Windows) has its file beside the
        // program, as the program has: loading it is part of the start.
        const QString face =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts/nazlib.ttf"));
        if (QFile::exists(face)) QFontDatabase::addApplicationFont(face);
        auto* label = new QLabel(QStringLiteral("ثبت نام آزمودنی"), &window);
        QFont font(QStringLiteral("Nazli"));
        font.setPointSize(12);
        font.setBold(true);
        label->setFont(font);
        label->move(560, 40);
    }
    window.show();
    QTimer::singleShot(0, &app, [] { QApplication::exit(0); });
    return QApplication::exec();
}
