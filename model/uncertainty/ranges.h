#pragma once

#include <cstdint>
#include <optional>

namespace ombrelix::model {

// The most draws a site file may ask for: past this a run takes seconds, not a moment.
inline constexpr int MaxUncertaintyDraws = 1000000;
// The largest seed a site file holds exactly (JSON readers keep whole numbers to 2^63 - 1).
inline constexpr std::uint64_t MaxUncertaintySeed = 9223372036854775807u;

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
