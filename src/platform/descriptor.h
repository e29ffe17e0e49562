#pragma once

#include "platform/files.h"

#include <utility>

namespace pentarix::platform {

// A descriptor of the C library (files.h), closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    // Hands the descriptor over; it is no longer closed here.
    int release() noexcept { return std::exchange(fd_, -1); }
    // Closes now, for the error a late write reports on closing: 0, or what
    // went wrong.
    int close() noexcept {
        if (fd_ < 0) return 0;
        return closeDescriptor(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

} // namespace pentarix::platform
