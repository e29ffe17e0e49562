// The installed program's launcher: makes the operator's application folder
// ready and starts the program in it. Only a failure keeps it running, to tell
// the operator in Persian; it also writes the text on its error output.
#include "launcher/application_folder.h"
#include "platform/command_line.h"
#include "platform/fonts.h"
#include "platform/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>


namespace {

int tellOperator(int argc, char* argv[], const QString& text, bool answerAtOnce) {
    pentarix::platform::printLine(text, true);
    // Without a window system the error output alone tells.
    if (!pentarix::platform::graphicalSessionAvailable(pentarix::platform::commandLineArguments(argc, argv))) return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pentarix"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    pentarix::fonts::loadShippedFonts(pentarix::fonts::shippedFontsFolder());
    QApplication::setFont(pentarix::fonts::nazanin(10, false));
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }
    // As the program does with --exit-when-shown: the box is answered as the
    // operator would, at once.
    QTimer answerer;
    if (answerAtOnce) {
        QObject::connect(&answerer, &QTimer::timeout, &app, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        });
        answerer.start(100);
    }
    namespace style = pentarix::platform::style;
    pentarix::platform::modal().messageBox(nullptr, text, QString(), style::kIconCritical | style::kRightToLeftReading);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    namespace launcher = pentarix::launcher;
    namespace platform = pentarix::platform;
    const QStringList arguments = platform::commandLineArguments(argc, argv);
    // Answered before any folder is made or a display is looked for.
    if (const auto status = platform::answerBeforeAnyWindow(arguments, launcher::usage())) return *status;
    const launcher::Request request = launcher::readRequest(arguments, QProcessEnvironment::systemEnvironment());
    QString failure = request.refusal;
    if (failure.isEmpty()) {
        const launcher::Installation installation = launcher::installationBeside(launcher::runningLauncherFolder());
        failure = launcher::prepareApplicationFolder(request.folder, installation.sharedFolder);
        // Returns only when the program could not be started.
        if (failure.isEmpty()) failure = launcher::startProgram(installation.program, request.folder, request.programArguments);
    }
    return tellOperator(argc, argv, failure, arguments.contains(QStringLiteral("--exit-when-shown")));
}
