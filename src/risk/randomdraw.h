#pragma once

namespace tv::store {
class Database;
}

namespace tv::risk {

// The ranges the draw prototype takes a yield year and a price run from: the
// years of `yield` above 0 and the runs of `prices` in year column 1. With
// nothing loaded the bounds are 2100 and 0, and num19 + 10000 and 0.
struct DrawBounds {
    int minYield = 2100, maxYield = 0, minPrice = 10000, maxPrice = 0, years = 0;
};
DrawBounds drawBounds(store::Database& db);

// A whole number from lo to hi, both included, each equally likely, from a
// uniform value in [0, 1).
int drawBetween(int lo, int hi, double r);

} // namespace tv::risk
