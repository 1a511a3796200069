#pragma once
// The rebuild of a design's yarn uses: which yarn runs on which bar, and how
// much of it a yard of fabric takes.
//
// The ends (use, beams, total) are entered by the user and survive a rebuild
// while the bar keeps a run of the yarn; every other figure is computed anew.

#include "document/KivLayer.h"
#include "document/MainData.h"
#include "document/GuideBarData.h"

// 1. Drops the uses whose yarn or bar no longer exists or whose bar has no run
//    of the yarn (threaded or not), and repeated uses of one yarn and bar.
// 2. Appends a use for every threaded run's yarn and bar that has none.
// 3. Computes mm per rack, metres and grams per yard (x 1 + the yarn's weight
//    factor) and each use's share of the total weight in percent.
// 4. Orders the list by bar.
void RebuildYarnUses(KivLayer& layer, const MainData& design, const GuideBarData& guideBars);

// The columns of the composition grid that take ends, and their limit.
inline constexpr int kUseColumn = 3;
inline constexpr int kBeamColumn = 4;
inline constexpr int kTotalColumn = 5;
inline constexpr std::int32_t kMaxEnds = 999'999;

enum class YarnUseEntry { Taken, NotAnEndsColumn, OutOfRange, TotalTooLarge };

// Ends typed into the use, beam or total column: the use or the total as
// typed; a beam count also sets the total to use x beam. A number outside 0
// to kMaxEnds, or a total beyond 32 bits, is refused and changes nothing.
YarnUseEntry EnterYarnUseEnds(YarnUse& use, int column, std::int32_t value);
