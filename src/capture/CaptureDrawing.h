#pragma once
// What the capture window draws over its picture: the measure objects, the
// stitch grid and the traced path, all in the grid colour, and the copy of
// the clean picture that every redraw starts from.

#include "capture/MeasureObjects.h"
#include "capture/StitchGrid.h"
#include "pictures/GdiTypes.h"

#include <vector>

class TCanvas;
class TDravinaBitmap;

struct CaptureInk {
    TColor colour = clWhite;     // the grid colour (red in the low byte)
    std::int32_t markerSize = 5; // half-size of point markers and grid points
    std::int32_t fontSize = 10;  // points, at 96 dots per inch
};

// Copies the clean picture over the shown one from (0, 0), as far as both
// reach; nothing when either has no pixels.
void RestorePicture(TDravinaBitmap& shown, TDravinaBitmap& clean);

// Where a readout of `text` size goes for its point: at the point, moved in
// as far as it must to lie whole inside the picture (its top-left corner
// when the text is larger than the picture).
struct Extent {
    std::int32_t width = 0, height = 0;
};
TPoint ReadoutOrigin(TPoint at, Extent text, Extent picture);

void DrawMeasureObject(TCanvas& canvas, const GraphicObjectHeader& object, const CaptureInk& ink);
void DrawMeasureObjects(TDravinaBitmap& picture, const std::vector<GraphicObjectHeader>& objects,
                        const CaptureInk& ink);
void DrawStitchGrid(TDravinaBitmap& picture, const StitchGrid& grid, const CaptureInk& ink);
void DrawTracedPath(TDravinaBitmap& picture, const StitchGrid& grid, const std::vector<ChainLink>& links,
                    const CaptureInk& ink);
