#pragma once

#include "platform/durable_file.h"

#include <functional>

namespace pentarix::platform {

// Runs work (a system call that waits for the disk) on a helper thread while
// whileWaiting runs over and over on the calling thread; without whileWaiting,
// or without a thread to be had, the work runs here. What the work returns.
int runWhileWaiting(const std::function<int()>& work, const WhileWaiting& whileWaiting);

} // namespace pentarix::platform
