/*
 * Handles what happens before the first window opens. The arguments become QStrings, and --help or
 * --version is answered on standard output with status 0. A missing display is reported on
 * standard error with status 1. answerBeforeAnyWindow runs these steps in that order, so --help
 * still works without a display; std::nullopt means the start goes on.
 */
#include "platform/command_line.h"

#include <QtGlobal>

#include <cstdio>

namespace pentarix::platform {

// argv[0] is the program name and is skipped, so argc 3 gives two strings. Each string is decoded
// with the local 8-bit codec.
QStringList commandLineArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool graphicalSessionAvailable(const QStringList& arguments) {
    // A -platform option or QT_QPA_PLATFORM lets Qt start without a display, so either one counts
    // as available before the display variables are looked at.
    if (arguments.contains(QStringLiteral("-platform")) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return true;
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString earlyAnswer(const QStringList& arguments, const QString& usage) {
    // The first help or version flag found wins, so "-v --help" prints the version. A "--" ends
    // the scan, so "-- --help" gives an empty answer.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return QStringLiteral("پنتاریکس: آزمون پنج عاملی شخصیت\n"
                                  "اجرا: pentarix [گزینه‌ها]\n") +
                   usage +
                   QStringLiteral("  --help             همین راهنما\n"
                                  "  --version          شماره نسخه برنامه");
        }
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            // PENTARIX_VERSION has to be a string-literal macro, because the compiler joins it to
            // "pentarix ".
            return QStringLiteral("pentarix " PENTARIX_VERSION);
        }
        // What follows "--" belongs to the program, not to these questions.
        if (argument == QLatin1String("--")) break;
    }
    return QString();
}

QString noGraphicalSessionText() {
    return QStringLiteral("پنتاریکس برنامه‌ای با پنجره است و نمایشگری برای نشان دادن پنجره‌اش پیدا "
                          "نشد "
                          "(DISPLAY یا WAYLAND_DISPLAY خالی است).");
}

void printLine(const QString& text, bool toErrorOutput) {
    std::FILE* stream = toErrorOutput ? stderr : stdout;
    // The flush makes the line appear before the caller returns its status.
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

std::optional<int> answerBeforeAnyWindow(const QStringList& arguments, const QString& usage) {
    if (const QString answer = earlyAnswer(arguments, usage); !answer.isEmpty()) {
        printLine(answer, false);
        return 0;
    }
    if (!graphicalSessionAvailable(arguments)) {
        printLine(noGraphicalSessionText(), true);
        return 1;
    }
    return std::nullopt;
}

} // namespace pentarix::platform
