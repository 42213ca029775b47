#pragma once
#include <QHash>

#include <cstddef>
#include <vector>

namespace tv::engine {

// The place of each chart row by its number, the first place given for a
// number kept. The calculators look a row up for every line of the plan, and
// chart numbers are small: those are found in a flat table by the number
// itself, any other through a hash.
class RowIndex {
public:
    void clear()
    {
        flat_.clear();
        others_.clear();
    }
    void add(int nglid, int place)
    {
        if (nglid >= 0 && nglid < kFlat) {
            if (std::size_t(nglid) >= flat_.size())
                flat_.resize(std::size_t(nglid) + 1, -1);
            if (flat_[nglid] < 0)
                flat_[nglid] = place;
        } else if (!others_.contains(nglid)) {
            others_.insert(nglid, place);
        }
    }
    // The place, or -1 for a number no row has.
    int find(int nglid) const
    {
        if (nglid >= 0 && nglid < kFlat)
            return std::size_t(nglid) < flat_.size() ? flat_[nglid] : -1;
        return others_.value(nglid, -1);
    }

private:
    static constexpr int kFlat = 4096;
    std::vector<int> flat_;
    QHash<int, int> others_;
};

} // namespace tv::engine
