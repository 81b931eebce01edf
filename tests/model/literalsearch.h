#pragma once

#include "model/base/modelstate.h"

#include <cstdint>
#include <optional>

using namespace ombrelix::model;

// The recent anchor's search loops exactly as they read: the short loop, the coarse loop and
// the fine loop, one try after the other. It is the reference the bounded search is checked
// against, and it can take hours for a slow plume, so it gives up after maxTries tries.
struct LiteralSearchResult {
    std::optional<double> hit;
    bool gaveUp = false;
    std::uint64_t tries = 0;
};

LiteralSearchResult LiteralRecentAnchorTime(const ModelState& state, double threshold,
                                            std::uint64_t maxTries = UINT64_MAX);
