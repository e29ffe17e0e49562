/*
 * Asks Windows for this process's memory counters and returns the peak working set, converted from
 * bytes to KiB, or 0 when the call fails.
 */
#include "support/peak_memory.h"

#include <windows.h>

#include <psapi.h>

namespace pentarix::bench {

double peakResidentKB() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / 1024.0;
}

} // namespace pentarix::bench
