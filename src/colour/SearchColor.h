#pragma once
// The nearest-colour search of the colour books: a caller offers its candidates
// in its own order, remembers the last one that Search accepted (1) and stops
// at the first exact match (2).
//
// Nearness is the sum of the three absolute channel differences; of two
// candidates with the same sum the one with the smaller largest difference
// wins, and on a full tie the earlier one stays.

#include <cstdint>

class TSearchColor {
public:
    TSearchColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) : red_(r), green_(g), blue_(b) {}

    // 2 for an exact match (the state is not changed), 1 for a candidate
    // better than every one before it, 0 otherwise.
    int Search(std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
    // Larger than any reachable value, so the first candidate is always taken.
    std::uint16_t bestSum_ = 768;
    std::uint16_t bestLargest_ = 256;
    std::uint8_t red_;
    std::uint8_t green_;
    std::uint8_t blue_;
};
