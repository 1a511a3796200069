/*
 * Scores each candidate against the target colour given at construction. Only the best sum and
 * largest difference so far are kept, so each call competes with every candidate accepted before
 * it.
 */
#include "colour/SearchColor.h"

#include <algorithm>
#include <cstdlib>

int TSearchColor::Search(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const int d1 = std::abs(r - red_);
    const int d2 = std::abs(g - green_);
    const int d3 = std::abs(b - blue_);
    const int sum = d1 + d2 + d3;
    if (sum == 0)
        return 2;
    const int largest = std::max({d1, d2, d3});
    // For target (10,10,10), candidate (12,10,10) gives sum 2 and largest 2. A later (11,11,10)
    // also sums to 2 but has largest 1, so it wins.
    if (sum < bestSum_ || (sum == bestSum_ && largest < bestLargest_)) {
        bestSum_ = static_cast<std::uint16_t>(sum);
        bestLargest_ = static_cast<std::uint16_t>(largest);
        return 1;
    }
    return 0;
}
