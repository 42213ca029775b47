#include "store/numbers.h"

#include <cmath>

namespace tv {

namespace {
double scaleOf(int decimals) { return std::pow(10.0, decimals); }

// Relative slack for values that are meant to be decimal numbers but are held
// in binary: a few ulps of the scaled value.
double nudge(double scaled) { return std::fabs(scaled) * 1e-12 + 1e-12; }
} // namespace

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0.0;
    const double s = scaleOf(decimals);
    const double scaled = value * s;
    const double r = scaled >= 0 ? std::floor(scaled + 0.5 + nudge(scaled)) : -std::floor(-scaled + 0.5 + nudge(scaled));
    return r / s + 0.0;
}

double truncTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0.0;
    const double s = scaleOf(decimals);
    const double scaled = value * s;
    const double r = scaled >= 0 ? std::floor(scaled + nudge(scaled)) : -std::floor(-scaled + nudge(scaled));
    return r / s + 0.0;
}

int storeRate(double percent, int scale) { return static_cast<int>(roundTo(percent * scale, 0)); }

bool sameAmount(double a, double b, int decimals) { return std::fabs(a - b) < 0.5 / scaleOf(decimals); }

} // namespace tv
