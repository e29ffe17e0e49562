/*
 * Writes ClinicFigures' copy to keep through a PartialFile. No copy gives false, and an empty copy
 * gives true without touching any file. A failed prepare or a nonzero writeAll result returns
 * false before commit.
 */
#include "scoring/kept_figures.h"

#include "figures/clinic_figures.h"
#include "platform/durable_file.h"
#include "platform/files.h"

namespace pentarix::profile {

bool keepFiguresForNextSession() {
    const std::optional<ClinicFigures::KeptCopy> copy = ClinicFigures::copyToKeep();
    if (!copy) return false;
    if (copy->bytes.isEmpty()) return true;
    platform::PartialFile file(copy->path);
    if (!file.prepare()) return false;
    if (platform::writeAll(file.descriptor(), copy->bytes.constData(), static_cast<std::size_t>(copy->bytes.size())) !=
        0) {
        return false;
    }
    return file.commit();
}

} // namespace pentarix::profile
