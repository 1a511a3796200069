/*
 * Composes, marks and edits the yarn designer's pictures. The yarn, fancy and mask bitmaps travel
 * together as YarnLayers, and LayersReady requires all three to exist at one size before any
 * routine reads them. The overview is composed in full by Compose, or column by column after a
 * stroke by ComposeOverviewArea, using the same sampling. The view frame and guide marks are drawn
 * by inverting pixels, so drawing one twice removes it. Pen dabs and repeats write the fancy
 * pixels together with their mask bits, and ApplyRepeat can merge the shown pixels into the yarn.
 */
#include "yarn/YarnDesignViews.h"

#include "yarn/YarnPixels.h"

#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/LayerComposite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace yarnview {

namespace {

using yarnpixels::MaskBit;
using yarnpixels::Ready;
using yarnpixels::SetMaskBit;

void FillWhite(ImageRecord& record)
{
    // Every byte is set to 255. That makes a 24-bit picture white and sets every bit of a 1-bit
    // mask, so the whole layer becomes transparent.
    std::memset(record.pixels.get(), 255, static_cast<std::size_t>(record.byteSize()));
}

bool LayersReady(const YarnLayers& layers)
{
    // Ready also checks the bit depth: 24 bits for the yarn and fancy pictures, 1 bit for the
    // mask.
    if (!Ready(layers.Yarn, 24) || !Ready(layers.Fancy, 24) || !Ready(layers.Mask, 1))
        return false;
    const std::int32_t w = layers.Yarn->Width, h = layers.Yarn->Height;
    return layers.Fancy->Width == w && layers.Fancy->Height == h && layers.Mask->Width == w &&
           layers.Mask->Height == h;
}

// Example: a picture 1600 x 100 at scale 2 gives 800 x 50 pixels drawn from row 15. A picture that
// shrinks below one pixel leaves the overview white but still counts as success.
bool Compose(TDravinaBitmap& dest, const YarnLayers& layers, double scale, double diameterPx)
{
    if (!LayersReady(layers) || !Ready(&dest, 24) || !(scale > 0))
        return false;
    ImageRecord& out = *dest.GetHandle();
    FillWhite(out);
    const std::int32_t w = static_cast<std::int32_t>(layers.Yarn->Width / scale);
    const std::int32_t h = static_cast<std::int32_t>(layers.Yarn->Height / scale);
    if (w < 1 || h < 1)
        return true;
    // The last flag selects box averaging for yarns thinner than 2 pixels; otherwise each output
    // pixel takes one sample.
    return imaging::composeYarnLayers(out, 0, ComposeRowOffset(scale), w, h, *layers.Yarn->GetHandle(),
                                      *layers.Fancy->GetHandle(), *layers.Mask->GetHandle(), diameterPx < 2);
}

void InvertPixel(ImageRecord& record, std::int32_t x, std::int32_t y)
{
    if (!record.contains(x, y))
        return;
    // The offset is taken in 64 bits at 3 bytes a pixel.
    std::uint8_t* p = record.row(y) + std::int64_t{x} * 3;
    p[0] = static_cast<std::uint8_t>(~p[0]);
    p[1] = static_cast<std::uint8_t>(~p[1]);
    p[2] = static_cast<std::uint8_t>(~p[2]);
}

} // namespace

std::int32_t ViewBand(bool dyed) { return dyed ? 100 : 50; }

std::int32_t ScrollBarMaximum(std::int32_t w, double scale)
{
    if (!(scale > 0))
        return 0;
    // Example: w 2400 at scale 2 gives 1200 - 800 = 400. A picture narrower than the overview
    // gives 0.
    return std::max(static_cast<std::int32_t>(w / scale - kOverviewWidth), 0);
}

std::int32_t ScrollOffsetFor(std::int32_t x, std::int32_t overviewScroll, std::int32_t band, std::int32_t W,
                             double scale)
{
    // Example: a click at x 300 with no scroll and a band of 50 gives 275. With W 1600 at scale 2
    // the upper bound is 800.5 - 50, cut to 750.
    std::int32_t offset = x + overviewScroll - band / 2;
    offset = std::max(offset, 0);
    if (scale > 0)
        offset = std::min(offset, static_cast<std::int32_t>(W / scale + 0.5 - band));
    // The upper bound is negative when the picture is narrower than the band, so the result is
    // clamped at 0 once more.
    return std::max(offset, 0);
}

std::int32_t ComposeRowOffset(double scale)
{
    // Scale 1 gives -10, scale 2 gives (100 - 50) / 2 - 10 = 15, and scale 4 gives 37.5 - 10, cut
    // to 27.
    return static_cast<std::int32_t>((100 - 100 / scale) * 0.5 - 10);
}

bool ComposeOverview(TDravinaBitmap& overview, const YarnLayers& layers, double scale, double diameterPx)
{
    return Compose(overview, layers, scale, diameterPx);
}

bool ComposeOverviewArea(TDravinaBitmap& overview, const YarnLayers& layers, double scale, double diameterPx,
                         const TRect& pictureArea)
{
    if (!LayersReady(layers) || !Ready(&overview, 24) || !(scale > 0))
        return false;
    const ImageRecord& yarn = *layers.Yarn->GetHandle();
    const ImageRecord& fancy = *layers.Fancy->GetHandle();
    const ImageRecord& mask = *layers.Mask->GetHandle();
    ImageRecord& out = *overview.GetHandle();
    const std::int64_t W = yarn.width, H = yarn.height;
    // Cutting to 32 bits first gives the same column and row counts as Compose.
    const std::int64_t w = static_cast<std::int32_t>(W / scale), h = static_cast<std::int32_t>(H / scale);
    if (w < 1 || h < 1 || pictureArea.Right <= pictureArea.Left)
        return true;
    const std::int64_t r = ComposeRowOffset(scale);
    const bool average = diameterPx < 2;
    // Every column whose source box or pixel may lie in the area, with a
    // column to spare on each side.
    const std::int64_t i0 = std::max<std::int64_t>(std::int64_t{pictureArea.Left} * w / W - 1, 0);
    // Example: W 1600 and w 800 with the area 100..120 give columns 49 up to, but not including,
    // 62.
    const std::int64_t i1 = std::min<std::int64_t>({std::int64_t{pictureArea.Right} * w / W + 2, w, out.width});
    auto pixel = [&](std::int64_t x, std::int64_t y) {
        // The mask is read most significant bit first; a clear bit selects the fancy pixel.
        const bool shown = ((mask.row(y)[x >> 3] >> (7 - (x & 7))) & 1) == 0;
        return (shown ? fancy.row(y) : yarn.row(y)) + 3 * x;
    };
    // The same boxes and samples as the full composite.
    auto box = [](std::int64_t i, std::int64_t size, std::int64_t source, std::int64_t& first, std::int64_t& last) {
        first = i * source / size;
        // Each output column or row covers at least one source pixel even when shrinking by less
        // than 2.
        last = std::max((i + 1) * source / size, first + 1);
    };
    // Only rows that fall inside both the shifted yarn and the overview are written.
    const std::int64_t y0 = std::max<std::int64_t>(r, 0), y1 = std::min<std::int64_t>(r + h, out.height);
    for (std::int64_t dy = y0; dy < y1; ++dy) {
        std::uint8_t* row = out.row(dy);
        std::int64_t top = (dy - r) * H / h, bottom = top + 1;
        if (average)
            box(dy - r, h, H, top, bottom);
        for (std::int64_t i = i0; i < i1; ++i) {
            if (!average) {
                std::memcpy(row + 3 * i, pixel(i * W / w, top), 3);
                continue;
            }
            std::int64_t left, right;
            box(i, w, W, left, right);
            std::int64_t sum[3] = {0, 0, 0};
            for (std::int64_t sy = top; sy < bottom; ++sy)
                for (std::int64_t sx = left; sx < right; ++sx) {
                    const std::uint8_t* p = pixel(sx, sy);
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            const std::int64_t n = (bottom - top) * (right - left);
            for (int c = 0; c < 3; ++c)
                row[3 * i + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return true;
}

// The picture is built in a new bitmap and moved into `list` only on success, so a failure leaves
// `list` as it was.
bool ComposeListPicture(std::unique_ptr<TDravinaBitmap>& list, const YarnLayers& layers, double diameterPx)
{
    if (!LayersReady(layers))
        return false;
    auto made = std::make_unique<TDravinaBitmap>();
    if (!made->Create(layers.Yarn->Width, layers.Yarn->Height, 24, nullptr, PixelFill::Uninitialised))
        return false;
    if (!Compose(*made, layers, 1.0, diameterPx))
        return false;
    list = std::move(made);
    return true;
}

bool DrawViewFrame(TDravinaBitmap& overview, std::int32_t scrollOffset, std::int32_t band)
{
    if (!Ready(&overview, 24))
        return false;
    ImageRecord& record = *overview.GetHandle();
    // A one-pixel pen outlines left..right-1 and top..bottom-1, each pixel once.
    const std::int32_t left = scrollOffset, right = scrollOffset + band - 1, top = 0, bottom = kFrameRows - 1;
    for (std::int32_t x = left; x <= right; ++x) {
        InvertPixel(record, x, top);
        InvertPixel(record, x, bottom);
    }
    // The side loop skips the top and bottom rows so no corner is inverted twice. The right !=
    // left test does the same for a band of 1.
    for (std::int32_t y = top + 1; y < bottom; ++y) {
        InvertPixel(record, left, y);
        if (right != left)
            InvertPixel(record, right, y);
    }
    return true;
}

bool DrawRepeatMarker(TDravinaBitmap& strip, std::int32_t clickX, std::int32_t clickOffset, std::int32_t x,
                      std::int32_t scroll, bool clear)
{
    if (!Ready(&strip, 24))
        return false;
    ImageRecord& record = *strip.GetHandle();
    FillWhite(record);
    if (clear)
        return true;
    // Example: clickX 200, x 120, clickOffset 30 and scroll 10 give a box over columns 140..199.
    // Nothing is drawn when left is not below right.
    const std::int32_t left = std::max(std::min(clickX, x) + clickOffset - scroll, 0);
    const std::int32_t right = std::min(std::max(clickX, x), record.width);
    const std::int32_t bottom = record.height;
    for (std::int32_t y = 0; y < bottom; ++y) {
        std::uint8_t* row = record.row(y);
        for (std::int32_t i = left; i < right; ++i) {
            const bool edge = y == 0 || y == bottom - 1 || i == left || i == right - 1;
            std::uint8_t* p = row + std::int64_t{i} * 3;
            p[0] = edge ? 0 : 255;      // yellow outline, blue inside
            p[1] = edge ? 255 : 0;
            p[2] = edge ? 255 : 0;
        }
    }
    return true;
}

bool ApplyRepeat(const YarnLayers& layers, const TDravinaBitmap& piece, const TDravinaBitmap& maskPiece,
                 const TDravinaBitmap* snapshot, std::int32_t snapshotLeft, std::int32_t snapshotTop,
                 const RepeatOptions& options)
{
    if (!LayersReady(layers) || !Ready(&piece, 24) || !Ready(&maskPiece, 1) || !Ready(snapshot, 24))
        return false;
    const std::int32_t W = layers.Fancy->Width, H = layers.Fancy->Height;
    const std::int32_t pw = std::min(piece.Width, maskPiece.Width);
    // All checks come before the first write, so a failure changes nothing. The piece must reach
    // every row of the layer because rows 0..H-1 are read from it.
    if (pw < 1 || piece.Height < H || maskPiece.Height < H)
        return false;
    ImageRecord& fancy = *layers.Fancy->GetHandle();
    ImageRecord& mask = *layers.Mask->GetHandle();
    const ImageRecord& p = *piece.GetHandle();
    const ImageRecord& pm = *maskPiece.GetHandle();
    const ImageRecord& snap = *snapshot->GetHandle();
    // Example: a thickness of 40 keeps rows 30..69 as the tiled piece; the snapshot's painting is
    // laid only over the rows outside them.
    const std::int32_t bandTop = (100 - options.Thickness) / 2;
    const std::int32_t bandBottom = bandTop + options.Thickness - 1;
    for (std::int32_t y = 0; y < H; ++y) {
        std::uint8_t* row = fancy.row(y);
        std::uint8_t* maskRow = mask.row(y);
        const std::uint8_t* pieceRow = p.row(y);
        const std::uint8_t* pieceMask = pm.row(y);
        // px wraps at pw, so column x takes piece column x mod pw.
        for (std::int32_t x = 0, px = 0; x < W; ++x) {
            std::memcpy(row + std::int64_t{x} * 3, pieceRow + std::int64_t{px} * 3, 3);
            SetMaskBit(maskRow, x, MaskBit(pieceMask, px));
            if (++px == pw)
                px = 0;
        }
        if (options.Super && (y < bandTop || y > bandBottom)) {
            const std::int32_t sy = y - snapshotTop;
            if (sy < 0 || sy >= snap.height)
                continue;
            for (std::int32_t x = 0; x < W; ++x) {
                const std::int32_t sx = x - snapshotLeft;
                if (sx < 0 || sx >= snap.width)
                    continue;
                const std::uint8_t* s = snap.row(sy) + std::int64_t{sx} * 3;
                // Earlier painting is any pixel that is not the white background.
                if (s[0] == 255 && s[1] == 255 && s[2] == 255)
                    continue;
                std::memcpy(row + std::int64_t{x} * 3, s, 3);
                // A clear bit makes the restored pixel shown.
                SetMaskBit(maskRow, x, false);
            }
        }
    }
    // After merging, the fancy layer is white and every mask bit is set, so nothing in the layer
    // is shown any longer.
    if (options.MergeIntoYarn) {
        ImageRecord& yarn = *layers.Yarn->GetHandle();
        for (std::int32_t y = 0; y < H; ++y) {
            std::uint8_t* row = fancy.row(y);
            std::uint8_t* maskRow = mask.row(y);
            std::uint8_t* yarnRow = yarn.row(y);
            for (std::int32_t x = 0; x < W; ++x)
                if (!MaskBit(maskRow, x))
                    std::memcpy(yarnRow + std::int64_t{x} * 3, row + std::int64_t{x} * 3, 3);
        }
        FillWhite(fancy);
        FillWhite(mask);
    }
    return true;
}

TRect PenDab(const YarnLayers& layers, std::int32_t x, std::int32_t y, const PenSpec& pen)
{
    if (!Ready(layers.Fancy, 24) || !Ready(layers.Mask, 1))
        return {};
    ImageRecord& fancy = *layers.Fancy->GetHandle();
    ImageRecord& mask = *layers.Mask->GetHandle();
    TRect r;
    // The double extents are cut toward zero. PenExtent's width 3 gives 1.5 and 1.5, so x 10
    // paints columns 8..10; width 1 paints column x alone.
    r.Left = std::max(static_cast<std::int32_t>(x - pen.Before), 0);
    r.Top = std::max(static_cast<std::int32_t>(y - pen.Before), 0);
    r.Right = std::min(static_cast<std::int32_t>(x + pen.After), std::min(fancy.width, mask.width));
    r.Bottom = std::min(static_cast<std::int32_t>(y + pen.After), std::min(fancy.height, mask.height));
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return {};
    // A dyed pen that is not white picks its first or second pattern colour at random for each
    // pixel.
    const bool pattern = pen.Dyed && (pen.Color & 0xFFFFFF) != 0xFFFFFF;
    for (std::int32_t j = r.Top; j < r.Bottom; ++j) {
        std::uint8_t* row = fancy.row(j);
        std::uint8_t* maskRow = mask.row(j);
        for (std::int32_t i = r.Left; i < r.Right; ++i) {
            const std::uint32_t c = pattern ? pen.DyedPattern[static_cast<std::size_t>(ProgramRandom::Next() % 2)]
                                            : pen.Color;
            std::uint8_t* p = row + std::int64_t{i} * 3;
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c >> 16);
            // Painting white sets the mask bit, which makes the pixel transparent, so a white pen
            // erases.
            SetMaskBit(maskRow, i, p[0] == 255 && p[1] == 255 && p[2] == 255);
        }
    }
    return r;
}

TRect PenLine(const YarnLayers& layers, TPoint& last, std::int32_t x, std::int32_t y, const PenSpec& pen)
{
    // An x of -1 marks that no stroke is in progress.
    if (last.x == -1)
        return {};
    TRect area{0, 0, 0, 0};
    bool any = false;
    auto dab = [&](std::int32_t px, std::int32_t py) {
        const TRect r = PenDab(layers, px, py, pen);
        if (r.Width() <= 0 || r.Height() <= 0)
            return;
        // The first non-empty dab starts the union, so the zero rectangle never widens it.
        if (!any)
            area = r;
        area.Left = std::min(area.Left, r.Left);
        area.Top = std::min(area.Top, r.Top);
        area.Right = std::max(area.Right, r.Right);
        area.Bottom = std::max(area.Bottom, r.Bottom);
        any = true;
    };
    ForEachLinePoint(last.x, last.y, x, y, dab);
    // `last` moves even when no dab painted anything. The result stays {0, 0, 0, 0} in that case.
    last = {x, y};
    return area;
}

bool SaveFancyMask(TDravinaBitmap& mask, TDravinaBitmap& saved, bool swap)
{
    if (!Ready(&mask, 1))
        return false;
    // A saved mask that is missing or of another size is replaced by a new white one that takes
    // the mask's palette. Exchange puts it into `saved`.
    if (!Ready(&saved, 1) || saved.Width != mask.Width || saved.Height != mask.Height) {
        TDravinaBitmap fresh;
        if (!fresh.Create(mask.Width, mask.Height, 1, mask.GetHandle()->palette.data(), PixelFill::Uninitialised))
            return false;
        FillWhite(*fresh.GetHandle());
        if (!saved.Exchange(fresh))
            return false;
    }
    ImageRecord& m = *mask.GetHandle();
    ImageRecord& s = *saved.GetHandle();
    if (swap)
        std::swap_ranges(m.pixels.get(), m.pixels.get() + m.byteSize(), s.pixels.get());
    else
        std::memcpy(s.pixels.get(), m.pixels.get(), static_cast<std::size_t>(m.byteSize()));
    return true;
}

TRect PictureToView(const TRect& rect, double zoom, std::int32_t scrollX, std::int32_t scrollY)
{
    auto at = [&](std::int32_t v, std::int32_t scroll, bool up) {
        const double z = v * zoom;
        // Left and top round down and right and bottom round up, so the view rectangle covers
        // every screen pixel the picture pixels touch. Example: 3..5 at zoom 1.5 with a scroll of
        // 2 gives 2..6.
        return static_cast<std::int32_t>(up ? std::ceil(z) : std::floor(z)) - scroll;
    };
    return {at(rect.Left, scrollX, false), at(rect.Top, scrollY, false), at(rect.Right, scrollX, true),
            at(rect.Bottom, scrollY, true)};
}

} // namespace yarnview
