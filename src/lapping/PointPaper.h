#pragma once
// The point paper behind the lapping chart and the design view: a 20 x 20
// tile per needle and course, stretched into every cell of the chart.
//
// The tile's grid lines lie on its row 0 and column 0, so that they survive
// the nearest-pixel shrink to the cells of the smaller zooms (10 and 5
// pixels take the tile's rows 0, 2, 4, ... and 0, 4, 8, ...).

#include "pictures/DravinaBitmap.h"
#include "pictures/Imaging.h"

inline constexpr int kPointPaperTile = 20;

// A tile read from the data folder in place of the drawn one is shrunk into
// cells of at most kPointPaperTile pixels, so a larger one only costs:
// 256 pixels on a side leaves room for any tile drawn finer, and a kilobyte
// of run-length codes cannot stand for hundreds of megabytes.
inline constexpr imaging::FileBound kPointPaperTileBound{256, imaging::kPhotoRunLengthSparsest, 256 * 256};

// The three papers of the chart's background choice: black, grey and white.
enum PointPaperKind : int { kPaperBlack = 0, kPaperGrey = 1, kPaperWhite = 2 };

// Makes `tile` the 24-bit 20 x 20 tile of a paper (a kind outside 0 to 2 as
// black); false when the picture cannot be made.
bool DrawPointPaperTile(TDravinaBitmap& tile, int kind);

// Stretches a 24-bit tile (nearest pixel) into every whole cell of W x H
// pixels of a 24-bit picture, the cells laid from its bottom-right corner;
// a strip narrower than a cell at the left or top edge is left as it was.
// False, with the picture unchanged, for pictures of another depth or cells
// below 1 pixel.
bool FillPointPaper(TDravinaBitmap& picture, const TDravinaBitmap& tile, int W, int H);
