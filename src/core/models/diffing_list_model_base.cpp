/*
 * Finds a longest increasing subsequence in one pass with binary search, then walks the stored
 * links back to mark its members.
 */
#include "core/models/diffing_list_model_base.h"

#include <algorithm>

// For {2, 0, 1}, value 0 replaces 2 as the best run of length one, 1 extends it, and the result is
// {false, true, true}.
std::vector<bool> DiffingListModelBase::staysInPlace(const std::vector<int>& newIndexes)
{
    const std::size_t n = newIndexes.size();
    // tails[k]: position of the smallest last value of an increasing run of length k + 1.
    std::vector<std::size_t> tails;
    std::vector<std::ptrdiff_t> previous(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), newIndexes[i],
                                         [&](std::size_t t, int value) { return newIndexes[t] < value; });
        if (at != tails.begin())
            previous[i] = std::ptrdiff_t(*(at - 1));
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> stays(n, false);
    // The value -1 ends the walk, at once for empty input.
    for (std::ptrdiff_t i = tails.empty() ? -1 : std::ptrdiff_t(tails.back()); i >= 0; i = previous[std::size_t(i)])
        stays[std::size_t(i)] = true;
    return stays;
}
