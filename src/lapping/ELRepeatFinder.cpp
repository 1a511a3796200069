// FindELRepeats: repeats in a flat list of codes.
//
// Read left to right, the code at index j starts the shortest unit of length L
// whose next L codes repeat it (a square codes[j, j+L) == codes[j+L, j+2L)),
// taken with all its complete repetitions; without such a unit the code stands
// alone. Comparing candidate units code by code costs up to N^3 steps on a
// periodic list, so each step works on index ranges instead: the Z-array of the
// codes from j gives, for every shift L, how far the codes from j + L agree
// with those from j. A square of length L exists when that agreement reaches
// L, and the unit then repeats (L + agreement) / L times. The first such L
// found while the array is built is the shortest, so the scan stops there.
// Every step is linear in the codes that remain: at most N^2 / 2 comparisons
// in all, and far fewer when repeats carry the scan forward.

#include "lapping/TricotELData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

struct Square {
    std::size_t length = 0; // 0: no unit repeats from here
    std::size_t count = 0;
};

// The shortest unit starting at codes[from] that repeats at once, with its
// number of complete repetitions. `z` is scratch space.
Square ShortestSquareAt(const std::vector<UnitCode>& codes, std::size_t from, std::vector<std::size_t>& z)
{
    const UnitCode* s = codes.data() + from;
    const std::size_t m = codes.size() - from;
    z.assign(m / 2 + 1, 0);
    // [left, right) is the rightmost window found so far that matches a prefix.
    std::size_t left = 0;
    std::size_t right = 0;
    for (std::size_t k = 1; 2 * k <= m; ++k) {
        std::size_t len = 0;
        if (k < right)
            len = std::min(right - k, z[k - left]);
        while (k + len < m && s[len] == s[k + len])
            ++len;
        z[k] = len;
        if (k + len > right) {
            left = k;
            right = k + len;
        }
        if (len >= k)
            return {k, (k + len) / k};
    }
    return {};
}

} // namespace

TricotELData FindELRepeats(const std::string& flatText)
{
    // Every code is a course: more than a design holds is refused before the
    // search, whose cost grows with the square of the codes.
    if (flatText.size() > kMaxELTextLength)
        throw ELTooBig();
    const std::vector<UnitCode> codes = ParseUnitCodes(flatText);
    if (codes.size() > static_cast<std::size_t>(kMaxELCourses))
        throw ELTooBig();
    TricotELData data;
    std::vector<std::size_t> z;
    std::size_t j = 0;
    while (j < codes.size()) {
        const Square square = ShortestSquareAt(codes, j, z);
        const std::size_t length = square.length ? square.length : 1;
        const std::size_t count = square.length ? square.count : 1;
        data.AddUnit(CodeArray(std::vector<UnitCode>(codes.begin() + static_cast<std::ptrdiff_t>(j),
                                                     codes.begin() + static_cast<std::ptrdiff_t>(j + length))),
                     static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX)));
        j += length * count;
    }
    return data;
}
