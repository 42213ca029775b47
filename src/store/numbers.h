#pragma once

namespace tv {

// Money and rates are rounded in one place, halves away from zero. The value is
// nudged by a few ulps first so that decimal inputs held as binary doubles round
// the way they read: 2.675 to 2 places is 2.68, and 2.01 % kept x 1000 is 2010.
double roundTo(double value, int decimals);

// Truncation toward zero with the same care: 0.29 x 100 truncates to 29, not 28.
double truncTo(double value, int decimals);

// A rate typed in percent and stored as a whole number (percent x 1000 or x 100).
int storeRate(double percent, int scale);

// True when a and b agree to within half a unit of the given decimals.
bool sameAmount(double a, double b, int decimals = 2);

} // namespace tv
