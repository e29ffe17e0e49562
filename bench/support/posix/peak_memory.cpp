/*
 * Reads the kernel's status file for this process and returns the VmHWM figure in KiB, or 0 when
 * the file or line is absent.
 */
#include "support/peak_memory.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>

namespace pentarix::bench {

double peakResidentKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line reads like "VmHWM:    1234 kB": the first field after the label is the number,
        // and the unit is dropped.
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

} // namespace pentarix::bench
