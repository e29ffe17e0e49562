// A build without ReadStat (the Windows build: its toolchain has no
// ReadStat) writes no SPSS data file; the export says the file could not be
// made, and leaves nothing behind.
#include "exports/list_table.h"

#include <cerrno>

namespace pentarix::list_export::detail {

int writeSav(const ListTable&, int, Progress&) { return ENOTSUP; }

} // namespace pentarix::list_export::detail
