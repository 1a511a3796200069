#pragma once
// Loop raising: the treated stitches are lifted into a plateau of pile, lit
// from a fixed direction, so raised areas come out brighter with a soft
// shadow at their edges. A float keeps the stitches of its wale down over the
// courses it spans.

#include "document/TreatmentData.h"
#include "simulation/CellBlock.h"
#include "simulation/RaiseCell.h"
#include "simulation/RenderResult.h"

#include <cstdint>

class IProgressReport;
class TDravinaBitmap;
class Tricot;

RenderResult RenderRaising(const TreatmentData& treatment, const Tricot& grid, TDravinaBitmap& picture,
                           std::int32_t width, std::int32_t height, IProgressReport* progress);

// Marks every stitch, raised by its deciding flag; nothing when there are no
// treatment records.
void MarkRaising(CellBlock<RaiseCell>& cells, const Tricot& grid, const TreatmentData& treatment);
// An underlap or in-lay of kind 2 or 4 keeps the cells of its wale from its
// own course up to, not including, its target course unraised.
void KeepFloatsDown(CellBlock<RaiseCell>& cells, const Tricot& grid);
// A raised stitch at height 2, every other cell at 0.
void SetRaisingElevations(CellBlock<RaiseCell>& cells);
// 0.2 x height - 0.4 + 1.5 x the light's cosine from (-5, 10, 30), 0 for a
// surface turned away.
void SetRaisingLight(CellBlock<RaiseCell>& cells);
