/*
 * Holds the fixed keying of the 50 items as two sorted lists of item numbers. It converts in both
 * directions between the option picked on screen and the keyed value stored for it.
 */
#include "figures/item_key.h"

#include <algorithm>
#include <cmath>

namespace pentarix {

namespace {

// Items 1 to 38 alternate, odd forward and even reversed; from 39 on the
// pattern breaks (39 reversed, 40 to 43 forward).
constexpr std::array<int, 27> kForward = {1,  3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 25, 27,
                                          29, 31, 33, 35, 37, 40, 41, 42, 43, 45, 47, 48, 50};
constexpr std::array<int, 23> kReversed = {2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24,
                                           26, 28, 30, 32, 34, 36, 38, 39, 44, 46, 49};

static_assert(kForward.size() + kReversed.size() == ItemKey::kItems);

} // namespace

const std::array<int, 27>& ItemKey::forwardItems() { return kForward; }
const std::array<int, 23>& ItemKey::reversedItems() { return kReversed; }

bool ItemKey::isItem(double n) { return n >= 1 && n <= kItems && std::floor(n) == n; }

ItemKey::Direction ItemKey::directionOf(int item) {
    // binary_search needs kReversed in ascending order, as it is. Any number not listed counts as
    // Forward, including one outside 1 .. 50.
    return std::binary_search(kReversed.begin(), kReversed.end(), item) ? Direction::Reversed
                                                                        : Direction::Forward;
}

int ItemKey::valueOf(int option, Direction direction) {
    // Option 2 on a reversed item stores 5 + 1 - 2 = 4. The mapping is its own inverse, so
    // optionOf can reuse it.
    return direction == Direction::Forward ? option : kOptions + 1 - option;
}

std::optional<int> ItemKey::optionOf(double value, Direction direction) {
    for (int option = 1; option <= kOptions; ++option) {
        // The double is compared with whole values 1 .. 5. A value such as 3.5 or 0 matches no
        // option and yields nullopt.
        if (valueOf(option, direction) == value) return option;
    }
    return std::nullopt;
}

} // namespace pentarix
