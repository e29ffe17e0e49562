// Holds what a running copy of the program holds, in a process of its own,
// so that a test can look at it from outside and kill the holder:
//   platform_helper instance FOLDER   takes the single-instance lock of FOLDER
//                                     and says "running" when another copy
//                                     holds it, else "held" and keeps it
//   platform_helper partial TARGET    writes a partial file for TARGET and
//                                     says "holding", keeping it open
// The process then waits until it is killed.
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

[[noreturn]] void waitToBeKilled() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

void say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    // The arguments as the system gave them, Persian names whole.
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: platform_helper instance FOLDER | partial TARGET\n");
        return 2;
    }
    namespace platform = pentarix::platform;
    if (arguments[1] == QStringLiteral("instance")) {
        if (platform::enterFolder(arguments[2]) != 0) return 1;
        if (platform::anotherCopyIsRunning()) {
            say("running");
            return 0;
        }
        say("held");
        waitToBeKilled();
    }
    if (arguments[1] == QStringLiteral("partial")) {
        platform::PartialFile partial(arguments[2]);
        if (!partial.prepare()) return 1;
        const char bytes[] = "half a save";
        if (platform::writeAll(partial.descriptor(), bytes, sizeof bytes) != 0) return 1;
        say("holding");
        waitToBeKilled();
    }
    return 2;
}
