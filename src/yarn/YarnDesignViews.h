#pragma once
// The pixel work of the yarn designer's views. The designer keeps the yarn
// as three pictures of W x 100 pixels: the yarn picture (24 bits), the
// hand-painted fancy layer (24 bits) and its mask (1 bit: a set, white bit is
// transparent, a clear bit shows the fancy pixel). From them it composes the
// 800-pixel overview, marks on it the stretch the detail view shows, and
// paints, repeats and saves the fancy layer.
//
// Every routine reads the sizes of the pictures it is given, never a width
// kept elsewhere, and changes nothing when it fails.

#include "pictures/GdiTypes.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

class TDravinaBitmap;

namespace yarnview {

inline constexpr std::int32_t kOverviewWidth = 800;
inline constexpr std::int32_t kPictureRows = 100;
inline constexpr std::int32_t kFrameRows = 80;

// The yarn and its painted layer, all of one size.
struct YarnLayers {
    TDravinaBitmap* Yarn = nullptr;
    TDravinaBitmap* Fancy = nullptr;
    TDravinaBitmap* Mask = nullptr;
};

// Overview pixels the detail view shows: 100 for a dyed yarn, else 50.
std::int32_t ViewBand(bool dyed);
// The overview scroll bar's maximum for a picture w wide: w / scale - 800,
// at least 0.
std::int32_t ScrollBarMaximum(std::int32_t w, double scale);
// The left edge of the detail window after a click at overview x: centred on
// the click, at least 0, at most W / scale + 0.5 - band.
std::int32_t ScrollOffsetFor(std::int32_t x, std::int32_t overviewScroll, std::int32_t band, std::int32_t W,
                             double scale);
// Rows the composed yarn moves by: (100 - 100 / scale) / 2 - 10, cut toward
// zero; -10 at scale 1, so the yarn's first 10 rows fall off the top.
std::int32_t ComposeRowOffset(double scale);

// Clears the overview white (its whole width) and draws the yarn with its
// shown fancy pixels at (0, ComposeRowOffset), W / scale x 100 / scale.
// Yarns thinner than 2 pixels are shrunk by box average.
bool ComposeOverview(TDravinaBitmap& overview, const YarnLayers& layers, double scale, double diameterPx);
// Composes again only the overview columns that show the picture columns of
// `pictureArea` (a pen stroke's area), with the same result there as
// ComposeOverview; the other columns are left as they are.
bool ComposeOverviewArea(TDravinaBitmap& overview, const YarnLayers& layers, double scale, double diameterPx,
                         const TRect& pictureArea);
// The same composite at scale 1 into a new picture of the yarn's size.
bool ComposeListPicture(std::unique_ptr<TDravinaBitmap>& list, const YarnLayers& layers, double diameterPx);

// Inverts the outline of the rectangle (offset, 0) to (offset + band, 80) on
// the overview, as a white pen in XOR mode draws it: twice removes it.
bool DrawViewFrame(TDravinaBitmap& overview, std::int32_t scrollOffset, std::int32_t band);

// The repeat strip: white, and unless `clear` a blue box with a yellow
// outline from min(clickX, x) + clickOffset - scroll to max(clickX, x).
bool DrawRepeatMarker(TDravinaBitmap& strip, std::int32_t clickX, std::int32_t clickOffset, std::int32_t x,
                      std::int32_t scroll, bool clear);

struct RepeatOptions {
    // Rows outside the yarn band keep the painting the snapshot holds.
    bool Super = false;
    std::int32_t Thickness = 0;
    // Paint the shown fancy pixels into the yarn and clear the layer.
    bool MergeIntoYarn = false;
};
// Tiles the piece (24 bits) and its mask (1 bit) across the fancy layer and
// mask from column 0 at the piece's phase; `snapshot` is the fancy layer as it
// was before, placed at (snapshotLeft, snapshotTop). False with nothing
// changed when the snapshot, the piece or a picture is missing or of another
// height.
bool ApplyRepeat(const YarnLayers& layers, const TDravinaBitmap& piece, const TDravinaBitmap& maskPiece,
                 const TDravinaBitmap* snapshot, std::int32_t snapshotLeft, std::int32_t snapshotTop,
                 const RepeatOptions& options);

// Calls visit(x, y) for each point of the Bresenham line from (x0, y0) to
// (x1, y1), both ends included, stepping along the longer axis.
template <class Visit>
void ForEachLinePoint(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Visit&& visit)
{
    std::int32_t cx = x0, cy = y0;
    const std::int32_t dx = std::abs(x1 - cx), dy = std::abs(y1 - cy);
    const std::int32_t sx = x1 >= cx ? 1 : -1, sy = y1 >= cy ? 1 : -1;
    if (dy < dx) {
        std::int32_t e = 2 * dy - dx;
        for (std::int32_t i = 0; i <= dx; ++i) {
            visit(cx, cy);
            if (e >= 0) {
                cy += sy;
                e -= 2 * dx;
            }
            e += 2 * dy;
            cx += sx;
        }
    } else {
        std::int32_t e = 2 * dx - dy;
        for (std::int32_t i = 0; i <= dy; ++i) {
            visit(cx, cy);
            if (e >= 0) {
                cx += sx;
                e -= 2 * dy;
            }
            e += 2 * dx;
            cy += sy;
        }
    }
}

struct PenSpec {
    double Before = 1;       // extent left of and above the point
    double After = 1;        // extent right of and below it
    std::uint32_t Color = 0xFFFFFF;  // blue in the low byte
    bool Dyed = false;       // a dyed yarn paints its 3 x 3 pattern's first two colours
    std::array<std::uint32_t, 9> DyedPattern{};
};
// One dab in picture pixels; returns the rectangle painted (right and bottom
// exclusive), empty when outside.
TRect PenDab(const YarnLayers& layers, std::int32_t x, std::int32_t y, const PenSpec& pen);
// Dabs along the line from `last` to (x, y), both ends included, and moves
// `last` there; nothing when last.x is -1. Returns the area painted.
TRect PenLine(const YarnLayers& layers, TPoint& last, std::int32_t x, std::int32_t y, const PenSpec& pen);

// Copies the mask into the saved one (swap false) or exchanges them; the
// saved mask is made at the mask's size first when its size differs.
bool SaveFancyMask(TDravinaBitmap& mask, TDravinaBitmap& saved, bool swap);

// A rectangle of picture pixels as the detail view shows it: scaled by the
// zoom and moved by the view's scroll position (in screen pixels).
TRect PictureToView(const TRect& rect, double zoom, std::int32_t scrollX, std::int32_t scrollY);

} // namespace yarnview
