#pragma once
// The editing tools of the yarn designer and its fancy repeat window, as
// pixel work on the designer's pictures: coordinate conversions of a zoomed
// view, stamping a floating piece, the half-width view of a repeat, colour
// change, matching a colour to the nearest yarn colour, recolouring kept
// painting after the plies changed, the measuring readout and the size of a
// real-size print.
//
// Colours are one type throughout: 0x00RRGGBB with blue in the low byte, the
// byte order of a 24-bit pixel (blue, green, red).

#include "pictures/GdiTypes.h"

#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class DrawContext;
class TDravinaBitmap;

namespace yarntools {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// The colour of a 24-bit picture's pixel.
std::uint32_t PixelAt(const TDravinaBitmap& picture, std::int32_t x, std::int32_t y);
// Sets every bit of a 1-bit mask: nothing shows.
void ClearMask(TDravinaBitmap& mask);
// A picture colour as a control colour (red in the low byte) and back.
TColor ToControlColor(std::uint32_t colour);
std::uint32_t FromControlColor(TColor colour);
// The 3 x 3 pixels around (x, y), row by row from the top-left, for a dyed
// yarn's pen; a pixel outside the picture or white gives the centre's colour.
std::array<std::uint32_t, 9> PickTexture(const TDravinaBitmap& picture, std::int32_t x, std::int32_t y);

// A screen point of the detail view to a picture point. zoom is screen pixels
// per picture pixel: above 2 the divisor is the zoom truncated; otherwise,
// with a yarn diameter, (diameter x 16, truncated) x 0.1; otherwise the point
// is taken as it is. The result is x / d + scroll + 1, y / d + 1, clamped to
// the picture (width x height). Nothing when the divisor is zero.
std::optional<TPoint> ScreenToPicture(std::int32_t x, std::int32_t y, double zoom, double diameterPx,
                                      std::int32_t scroll, std::int32_t width, std::int32_t height);
// The other way: (d x (x - scroll), d x (y - 1)).
TPoint PictureToScreen(std::int32_t x, std::int32_t y, double zoom, double diameterPx, std::int32_t scroll);

// The pen's extent around its point for width w (1 to 5): w = 1 gives 0 and
// 1, else w / 2 before and the rest after.
void PenExtent(std::int32_t w, double& before, double& after);

// The top-left at which a piece of `size` follows a pointer at p: centred,
// kept inside a layer of `limit`. A drop keeps one pixel more from the right
// and bottom edges than a preview does, and is clamped to 0 when the piece is
// as large as the layer.
std::int32_t PreviewPlace(std::int32_t p, std::int32_t size, std::int32_t limit);
std::int32_t DropPlace(std::int32_t p, std::int32_t size, std::int32_t limit);

// Copies every pixel of `piece` that is not white into `fancy` at (x, y) and
// ANDs `pieceMask` into `mask` there, so that the piece's painted pixels show.
// Both are clipped to the layer. False when a picture is missing or of
// another depth.
bool StampPiece(TDravinaBitmap& fancy, TDravinaBitmap& mask, const TDravinaBitmap& piece,
                const TDravinaBitmap& pieceMask, std::int32_t x, std::int32_t y);

// A copy of `source` with its columns turned cyclically by half its width
// (width / 2): back = false gives the view (column x shows source column
// (x + shift) mod w), back = true undoes it. 24- and 1-bit pictures.
bool ShiftHalf(const TDravinaBitmap& source, TDravinaBitmap& target, bool back);

// Every pixel of `picture` inside `area` equal to `from` becomes `to`.
void ReplaceColor(TDravinaBitmap& picture, const TRect& area, std::uint32_t from, std::uint32_t to);

// The last yarn colour whose hue (degrees, truncated) lies within 1, whose
// saturation (x 100, truncated) within 2 and whose lightness (x 100,
// truncated) within 50 of the colour's; nothing when none does. Black is
// looked up as (1, 1, 1).
std::optional<std::uint32_t> NearestYarnColor(std::uint32_t color, std::span<const std::uint32_t> yarnColors);

// The colour with its lightness lowered by 0.1 (0 at least).
std::uint32_t Darken(std::uint32_t color);

// A black arrow pointing right on white, `width` x `height` (24 bits): a
// shaft of three rows through the middle and a head over the right third.
bool MakeArrowPicture(TDravinaBitmap& picture, std::int32_t width, std::int32_t height);

// An image's canvas of `width` x `height` (24 bits, white) holding `picture`
// from its top-left corner, clipped, framed by a black line one pixel wide.
bool FramedPicture(TDravinaBitmap& canvas, const TDravinaBitmap& picture, std::int32_t width, std::int32_t height);

// The new colour of a painted pixel after the yarn colours changed from
// `kept` to `current`: the first kept colour equal within 1 per byte gives
// the current colour at its place; failing that, the first whose darkened
// form matches gives that current colour darkened; failing both, the first
// current colour. Black and white stay.
std::uint32_t RecolorPixel(std::uint32_t pixel, std::span<const std::uint32_t> kept,
                           std::span<const std::uint32_t> current);
// RecolorPixel over every pixel of a 24-bit picture.
bool RecolorPicture(TDravinaBitmap& picture, std::span<const std::uint32_t> kept,
                    std::span<const std::uint32_t> current);

// A stored fancy block (100 rows of `length` pixels, three bytes each) into
// the fancy layer and its mask, each painted pixel matched to the ply colours
// as RecolorPixel does against themselves. False, with nothing changed, when
// the block is shorter than it must be or the layer narrower than `length`.
bool RestoreFancyBlock(TDravinaBitmap& fancy, TDravinaBitmap& mask, std::span<const std::uint8_t> block,
                       std::int32_t length, std::span<const std::uint32_t> plyColors);

// A measured value in picture pixels as the measuring tool shows it: in yarn
// pixels (160 per inch) as inch (unit 1) or cm (unit 2), two decimals; "0"
// for 0 or less.
std::string MeasureText(double value, double pictureScale, int lengthUnit);

// The real-size print picture of a yarn picture `length` x 100 at
// `pictureScale` on a printer of dpiX x dpiY pixels per inch, at most the
// printable area (pageWidth x pageHeight). Zero width or height when there is
// nothing to print.
TPoint PrintPictureSize(std::int32_t length, double pictureScale, std::int32_t dpiX, std::int32_t dpiY,
                        std::int32_t pageWidth, std::int32_t pageHeight);
// The yarn with its shown fancy pixels, enlarged by print pixels per
// picture pixel (zoomX, zoomY; nearest pixel) into the print picture from
// its top-left; only the print picture's own size is drawn, so a print
// clipped to the page reads only the columns it shows.
bool ComposePrintPicture(TDravinaBitmap& print, const TDravinaBitmap& yarn, const TDravinaBitmap& fancy,
                         const TDravinaBitmap& mask, double zoomX, double zoomY);

// The repeat range of two clicks on the strip, each with the overview's scroll
// at its time, in picture pixels: ordered, clamped to the picture's width;
// nothing when empty.
std::optional<std::pair<std::int32_t, std::int32_t>> RepeatRange(std::int32_t x1, std::int32_t scroll1,
                                                                 std::int32_t x2, std::int32_t scroll2,
                                                                 double pictureScale, std::int32_t width);

// The dotted selection frame: a black dotted outline of width 1 with white
// gaps and no fill, over `frame` (right and bottom edges excluded, as any
// rectangle). The context's pen, brush, background colour and background
// mode are as they were afterwards.
void DrawDottedFrame(DrawContext& dc, const TRect& frame);

// The measuring tool's guide lines, kept beside the picture so that prints,
// saves and repeats never carry them. Each guide is a band of picture pixels
// one row or one column wide. The bands behave as lines drawn by inverting
// the view: drawing a band that is shown takes it away again, and where two
// bands cross, the crossing is inverted twice and shows the picture.
class GuideBands {
public:
    // Adds the band, or takes it away when it is shown; an empty band
    // changes nothing.
    void Toggle(const TRect& band);
    void Clear() { bands_.clear(); }
    const std::vector<TRect>& Bands() const { return bands_; }

private:
    std::vector<TRect> bands_;
};
// The pixels of a guide line from `from` to `to` (its end pixel excluded, as
// a drawn line excludes it), a row or a column, cut to a picture of
// width x height.
TRect GuideBand(TPoint from, TPoint to, std::int32_t width, std::int32_t height);
// Inverts the view's area of every band on `dc`, cut to the view's size;
// `toView` gives the area a rectangle of picture pixels takes on the view.
void InvertGuideBands(DrawContext& dc, const std::vector<TRect>& bands,
                      const std::function<TRect(const TRect&)>& toView, TPoint viewSize);

} // namespace yarntools
