#pragma once

#include <cstdint>
#include <optional>

namespace ombrelix::model {

// A low and a high value around an input's likely value (the box's own), in the box's unit at
// the time; low == high means the input is fixed.
struct InputRange {
    double low = 0;
    double high = 0;

    bool operator==(const InputRange&) const = default;
};

// The ranges of the inputs RUN reads. An input without a range is fixed at its box's value;
// the ranges of the option not chosen are kept and ignored.
struct UncertaintyRanges {
    std::optional<InputRange> velocity;     // Option 1, in the velocity's unit
    std::optional<InputRange> conductivity; // Option 2, in the conductivity's unit
    std::optional<InputRange> gradient;
    std::optional<InputRange> porosity;
    std::optional<InputRange> distanceFt;
    std::optional<InputRange> highestPpb;
    std::optional<InputRange> recentPpb;
    int draws = 10000;
    std::uint64_t seed = 1;

    bool operator==(const UncertaintyRanges&) const = default;
};

} // namespace ombrelix::model
