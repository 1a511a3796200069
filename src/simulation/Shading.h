#pragma once
// The two shading passes that brighten and darken the drawn simulation
// picture stitch by stitch, after the yarn map is drawn and before the
// treatment effect. The spandex shading makes the fabric look puckered where
// spandex yarn loops: it builds a height field over the stitch grid, lights
// it from a fixed direction and multiplies every pixel by the light of its
// place. The run-in shading makes stitches brighter or darker by the bars'
// run-in ratio with heights taken from the stitches' brightness totals.
//
// Both are operations of the yarn map (Yarnmap::ShadeSpandex and
// Yarnmap::ShadeRunIn), which read its grid, tile size and view. Both shade a
// copy of the picture's top-left repeat tile and refill the whole picture
// with it; see TileEffect. Their steps are declared here, so that their
// rules can be checked one by one.

#include "simulation/CellBlock.h"
#include "simulation/ShadeCell.h"
#include "simulation/Tricot.h"

#include <cstdint>

// Whether a spandex yarn loops at the stitch, and if so how many distinct
// bars above the spandex bars (from the first spandex loop on) loop there
// with other yarn.
bool SpandexWeight(const Octopus& cell, std::int32_t& weight);
// Marks every stitch with its spandex flag and weight.
void MarkSpandexStitches(CellBlock<ShadeCell>& cells, const Tricot& grid);
// Solid effect: a spandex stitch 1 + 0.2 x intensity x (weight + 1), another
// stitch 1 (both negated when inverted), a cell without a stitch 0.
void SetSolidElevations(CellBlock<ShadeCell>& cells, std::int32_t intensity, std::uint8_t invert);
// Multiplies every height by the step counts from the nearest spandex stitch
// walking up, down, right and left along wales and courses that have one.
void WalkWave(CellBlock<ShadeCell>& cells);
// Wave effect: heights 1, the walks, then the fourth root x intensity x 0.1.
void SetWaveElevations(CellBlock<ShadeCell>& cells, std::int32_t intensity);
// 1.5 x the light's cosine from (-8, 15, 30), 0 for a surface turned away.
void SetSpandexLight(CellBlock<ShadeCell>& cells);

// Marks every stitch with its brightness total kept within -10 to 10.
void MarkRunInStitches(CellBlock<ShadeCell>& cells, const Tricot& grid);
// A stitch at half its weight (negated in the back view), other cells at 0.
void SetRunInElevations(CellBlock<ShadeCell>& cells, std::uint8_t backView);
// (height + 15) / 15.
void SetRunInLight(CellBlock<ShadeCell>& cells);
