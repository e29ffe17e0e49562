#pragma once

namespace pentarix::bench {

// The most memory this process has held resident so far, in KiB, as the
// system counts it (Linux: VmHWM; Windows: the peak working set); 0 when it
// cannot be read. Each system has its own implementation, chosen by the
// build.
double peakResidentKB();

} // namespace pentarix::bench
