#pragma once

namespace pentarix::profile {

// Keeps the profile's figures beside the database for the next session,
// whole or not at all, readable by the operator alone; what is not kept is
// read again next time, so nothing is thrown or told. True when the file
// beside the database now holds them.
bool keepFiguresForNextSession();

} // namespace pentarix::profile
