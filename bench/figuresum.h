#pragma once
// A checksum of every figure of a whole cashflow, bit for bit: the walk of
// each year, the GST of each month and each year's month table as the
// reports and the statements fill it. Two builds that print the same sum
// worked out the same figures.
#include "engine/cashflow.h"

#include <QList>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>

namespace tv::bench {

class FigureSum {
public:
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    void add(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xff;
            h_ *= 1099511628211ULL;
        }
    }
    template <class Array>
    void addAll(const Array& a)
    {
        for (double v : a)
            add(v);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ULL;
};

inline std::uint64_t figuresOf(const engine::Cashflow& c)
{
    FigureSum s;
    s.add(std::uint64_t(c.walk.passes));
    for (const engine::YearWalk& w : c.walk.years) {
        s.add(std::uint64_t(w.year));
        s.add(w.opening);
        s.addAll(w.interest.overdraft);
        s.addAll(w.interest.credit);
        s.add(w.tax);
        s.addAll(w.balance);
        s.add(w.closing);
        s.add(w.interestPaid);
        s.add(w.income);
    }
    QList<int> keys = c.gst.keys();
    std::sort(keys.begin(), keys.end());
    for (int k : keys) {
        s.add(std::uint64_t(k));
        s.add(c.gst.value(k));
    }
    for (int y = c.plan.settings.firstYear; c.plan.settings.hasPlanYears() && y <= c.plan.settings.lastYear; ++y)
        for (const engine::MonthOptions& o : {engine::MonthOptions::report(), engine::MonthOptions::statements()}) {
            const engine::YearCash yc = engine::cashOfYear(c, y, o);
            for (const engine::MonthRow& r : yc.table.rows)
                s.addAll(r.m);
            s.add(yc.opening);
            s.addAll(yc.balance);
            s.add(yc.tax);
        }
    return s.value();
}

inline void printFigures(const char* what, const engine::Cashflow& c)
{
    std::printf("%s: figures checksum %016llx\n", what, static_cast<unsigned long long>(figuresOf(c)));
    std::fflush(stdout);
}

} // namespace tv::bench
