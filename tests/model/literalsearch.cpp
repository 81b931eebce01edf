/*
 * Samples concentration backward from the final time and stops at the first sample strictly above
 * the threshold, so a peak between samples can be missed.
 */
#include "tests/model/literalsearch.h"

#include "model/plume/plume.h"

using namespace ombrelix::model;

LiteralSearchResult LiteralRecentAnchorTime(const ModelState& state, double threshold,
                                            std::uint64_t maxTries)
{
    LiteralSearchResult result;
    auto passes = [&](double t) {
        ++result.tries;
        return ConcentrationAt(state, t) > threshold;
    };
    const double finalTime = state.FinalTime.toDouble();
    if (finalTime < 31536001.0) {
        const double start = finalTime;
        const double step = -315360.0;
        // At most 100 tries, not checked against maxTries; a miss falls through to the coarse
        // loop, which tries finalTime again.
        for (double t = start; t >= 1.0; t = t + step) {
            if (passes(t)) {
                result.hit = t;
                return result;
            }
        }
    }
    const double coarseStep = -31536000.0;
    for (double c = finalTime; c >= 1.0; c = c + coarseStep) {
        if (result.tries >= maxTries) {
            result.gaveUp = true;
            return result;
        }
        if (passes(c)) {
            // Starts one coarse step later than c, so with c at finalTime the hit can lie beyond
            // finalTime.
            const double start = c + 31536000.0;
            const double bound = c;
            const double step = -3153600.0;
            for (double f = start; f >= bound; f = f + step) {
                if (passes(f)) {
                    result.hit = f;
                    return result;
                }
            }
        }
    }
    // No hit with gaveUp false means the loops ran out.
    return result;
}
