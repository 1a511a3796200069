#pragma once
// Shearing: the treated underlaps are cut, and their pile strews fibres in
// the cut yarns' colours over the stitches they came from. A pixel of a quad
// whose corner stitches were sheared receives a fibre with a chance that
// grows with the number of sheared corners (0.65 for one, 0.95 for four),
// from a corner chosen by how near the pixel lies to it.

#include "document/TreatmentData.h"
#include "simulation/CellBlock.h"
#include "simulation/RenderResult.h"
#include "simulation/ShearCell.h"

#include <array>
#include <cstdint>

class IProgressReport;
class TDravinaBitmap;
class Tricot;

RenderResult RenderShearing(const TreatmentData& treatment, const Tricot& grid, TDravinaBitmap& picture,
                            std::int32_t width, std::int32_t height, IProgressReport* progress);

// Marks every stitch and which yarns were cut there; nothing when there are
// no treatment records.
void MarkShearing(CellBlock<ShearCell>& cells, const Tricot& grid, const TreatmentData& treatment);
// The pull of the quad's corner cells, 0 (i, j), 1 (i + 1, j), 2 (i, j + 1)
// and 3 (i + 1, j + 1), on a pixel at (u, v) of the quad: the area of the
// opposite rectangle, squared, for a sheared corner, 0 for another; the
// weights are divided by their sum. False when they add up to nothing.
bool FibreWeights(const std::array<bool, 4>& sheared, double u, double v, double waleSpacing, double courseSpacing,
                  std::array<double, 4>& weights);
// The corner whose fibre the pixel receives, -1 for none: the first whose
// running weight exceeds draw x 0.01 / (0.55 + 0.1 x the number of sheared
// corners); `draw` is a random 0 to 99.
int ChooseFibreCorner(const std::array<double, 4>& weights, int shearedCount, int draw);
// A cut yarn of the cell chosen at random among those it has, or null.
const Yarn* PickCutYarn(const ShearCell& cell);
