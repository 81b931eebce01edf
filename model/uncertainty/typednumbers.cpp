#include "model/uncertainty/typednumbers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace ombrelix::model {

namespace {

// The powers of ten a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPowers = int(std::size(kPow10));

// x > 0 rounded to `digits` significant digits, to the nearest, as m x 10^-k with both m and
// 10^k exact doubles; false where that cannot be decided here (a near-tie, k out of 0..22).
bool RoundedDigits(double x, int digits, double& m, int& k)
{
    const double lo = kPow10[digits - 1];
    const double hi = kPow10[digits];
    // A first guess from the binary exponent, at most one below the decimal one.
    k = digits - 1 - int(std::floor(std::ilogb(x) * 0.30102999566398120));
    for (int tries = 0; tries < 3; ++tries) {
        if (k < 0 || k >= kExactPowers)
            return false;
        const double p = x * kPow10[k];
        if (p < lo) {
            ++k;
            continue;
        }
        if (p > hi) {
            --k;
            continue;
        }
        // x * 10^k is exactly p + err; p - r is exact (Sterbenz), so f is its fraction to
        // within far less than the margin kept from a tie.
        const double err = std::fma(x, kPow10[k], -p);
        double r = std::nearbyint(p);
        const double f = (p - r) + err;
        if (std::fabs(std::fabs(f) - 0.5) < 1e-6)
            return false;
        if (f > 0.5)
            r += 1;
        else if (f < -0.5)
            r -= 1;
        m = r;
        return true;
    }
    return false;
}

// The characters the writers make: `digits` significant digits in exponent form.
struct Chars {
    char buf[40];
    const char* end;
};

Chars Written(double x, int digits)
{
    Chars c;
    c.end = std::to_chars(c.buf, c.buf + sizeof c.buf, x, std::chars_format::scientific, digits - 1)
                .ptr;
    return c;
}

double ReadDouble(const Chars& c)
{
    double v = 0;
    std::from_chars(c.buf, c.end, v);
    return v;
}

// The single nearest to the digits, correctly rounded as the readers round them.
float ReadSingle(const Chars& c)
{
    float v = 0;
    const auto [ptr, ec] = std::from_chars(c.buf, c.end, v);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the single range: the reader's strtof gives an infinity (or 0 far below it).
        const bool negative = c.buf[0] == '-';
        const bool large = std::fabs(ReadDouble(c)) > 1.0;
        v = large ? std::numeric_limits<float>::infinity() : 0.0f;
        if (negative)
            v = -v;
    }
    return v;
}

// True where rounding the double to a single could differ from rounding the decimal it was
// read from: the double lies exactly halfway between two singles, or outside the normal range.
bool SingleRoundingUnsure(double v)
{
    const double a = std::fabs(v);
    if (!(a >= 0x1p-125) || !(a < 0x1p127))
        return true;
    const std::uint64_t low = std::bit_cast<std::uint64_t>(a) & ((std::uint64_t(1) << 29) - 1);
    return low == (std::uint64_t(1) << 28);
}

} // namespace

double WrittenAndRead(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    double m = 0;
    int k = 0;
    if (RoundedDigits(std::fabs(x), 15, m, k)) {
        const double v = m / kPow10[k]; // both exact: one correct rounding, as the reader's
        return x < 0 ? -v : v;
    }
    return ReadDouble(Written(x, 15));
}

float WrittenAndReadSingle(double x)
{
    if (x == 0 || !std::isfinite(x))
        return float(x);
    double m = 0;
    int k = 0;
    if (RoundedDigits(std::fabs(x), 15, m, k)) {
        const double v = m / kPow10[k];
        if (!SingleRoundingUnsure(v))
            return float(x < 0 ? -v : v);
    }
    return ReadSingle(Written(x, 15));
}

float ScientificSingle(double x)
{
    if (x == 0 || !std::isfinite(x))
        return float(x);
    double m = 0;
    int k = 0;
    if (RoundedDigits(std::fabs(x), 3, m, k)) {
        const double v = m / kPow10[k];
        if (!SingleRoundingUnsure(v))
            return float(x < 0 ? -v : v);
    }
    return ReadSingle(Written(x, 3));
}

} // namespace ombrelix::model
