/*
 * Implements the fancy-layer tools of the yarn designer. Pixels are 24-bit and packed with blue in
 * the low byte, and masks are 1-bit with a clear bit showing the fancy pixel. Screen and picture
 * points are converted through one divisor, taken from the zoom or from the yarn diameter. The
 * recolouring, stamping, shifting and print routines read only the sizes of the bitmaps they are
 * given. GuideBands keeps a list of guide bands that each toggle adds or removes, and
 * InvertGuideBands draws them by inversion.
 */
#include "yarn/YarnFancyTools.h"

#include "yarn/YarnPixels.h"

#include "colour/ColorConvert.h"
#include "document/YarnCountUnit.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/DrawContext.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace yarntools {

namespace {

using yarnpixels::MaskBit;
using yarnpixels::Ready;
using yarnpixels::SetMaskBit;

std::uint32_t ReadPixel(const std::uint8_t* row, std::int32_t x)
{
    const std::uint8_t* p = row + std::int64_t{x} * 3;
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

void WritePixel(std::uint8_t* row, std::int32_t x, std::uint32_t c)
{
    std::uint8_t* p = row + std::int64_t{x} * 3;
    p[0] = static_cast<std::uint8_t>(c);
    p[1] = static_cast<std::uint8_t>(c >> 8);
    p[2] = static_cast<std::uint8_t>(c >> 16);
}

std::uint8_t Blue(std::uint32_t c) { return static_cast<std::uint8_t>(c); }
std::uint8_t Green(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 8); }
std::uint8_t Red(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 16); }

// All three colour bytes must differ by at most 1; the top byte is ignored. For example, 0x102030
// and 0x112F30 count as close.
bool CloseTo(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -1 || d > 1)
            return false;
    }
    return true;
}

// Example: zoom 3.7 gives 3. Failing that, a diameter of 1.25 gives trunc(20) * 0.1 = 2.0 and a
// diameter of 0.5 gives 0.8. A diameter below 0.0625 gives 0.
double PixelDivisor(double zoom, double diameterPx)
{
    if (zoom > 2)
        return std::trunc(zoom);
    if (diameterPx > 0)
        return std::trunc(diameterPx * 16) * 0.1;
    return 1;
}

} // namespace

std::uint32_t PixelAt(const TDravinaBitmap& picture, std::int32_t x, std::int32_t y)
{
    // The caller keeps (x, y) inside the picture.
    return ReadPixel(picture.GetHandle()->row(y), x);
}

void ClearMask(TDravinaBitmap& mask)
{
    ImageRecord& r = *mask.GetHandle();
    std::memset(r.pixels.get(), 255, static_cast<std::size_t>(r.byteSize()));
}

// Swaps the low and high bytes; FromControlColor does the same swap, so each undoes the other. For
// example, pixel 0x0000FF becomes 0xFF0000.
TColor ToControlColor(std::uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

std::uint32_t FromControlColor(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

std::array<std::uint32_t, 9> PickTexture(const TDravinaBitmap& picture, std::int32_t x, std::int32_t y)
{
    std::array<std::uint32_t, 9> texture{};
    const std::uint32_t centre = PixelAt(picture, x, y);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const std::int32_t px = x + c - 1, py = y + r - 1;
            // A neighbour outside the picture, or white, takes the centre's colour. Entries are
            // stored row by row from the top-left.
            std::uint32_t colour = centre;
            if (px >= 0 && py >= 0 && px < picture.Width && py < picture.Height) {
                const std::uint32_t v = PixelAt(picture, px, py);
                if (v != kWhite)
                    colour = v;
            }
            texture[static_cast<std::size_t>(r * 3 + c)] = colour;
        }
    return texture;
}

std::optional<TPoint> ScreenToPicture(std::int32_t x, std::int32_t y, double zoom, double diameterPx,
                                      std::int32_t scroll, std::int32_t width, std::int32_t height)
{
    TPoint p{x, y};
    if (zoom > 2 || diameterPx > 0) {
        const double d = PixelDivisor(zoom, diameterPx);
        // A diameter small enough to give a divisor of 0 yields no point.
        if (!(d > 0))
            return std::nullopt;
        if (zoom > 2) {
            const auto di = static_cast<std::int32_t>(d);
            // Example: zoom 3 with x 10 and scroll 5 gives 10 / 3 + 5 + 1 = 9.
            p = {x / di + scroll + 1, y / di + 1};
        } else {
            p = {static_cast<std::int32_t>(x / d + scroll + 1), static_cast<std::int32_t>(y / d + 1)};
        }
    }
    // The last screen row and column would land one past the picture.
    if (width > 0)
        p.x = std::clamp(p.x, 0, width - 1);
    if (height > 0)
        p.y = std::clamp(p.y, 0, height - 1);
    return p;
}

TPoint PictureToScreen(std::int32_t x, std::int32_t y, double zoom, double diameterPx, std::int32_t scroll)
{
    if (!(zoom > 2) && !(diameterPx > 0))
        return {x, y};
    const double d = PixelDivisor(zoom, diameterPx);
    // Example: zoom 4 with (10, 5) and scroll 2 gives (32, 16).
    return {static_cast<std::int32_t>(d * (x - scroll)), static_cast<std::int32_t>(d * (y - 1))};
}

void PenExtent(std::int32_t w, double& before, double& after)
{
    if (w <= 1) {
        before = 0.0;
        after = 1.0;
        return;
    }
    // Example: width 4 gives 2 and 2, and width 5 gives 2.5 and 2.5.
    before = w * 0.5;
    after = w - before;
}

std::int32_t PreviewPlace(std::int32_t p, std::int32_t size, std::int32_t limit)
{
    const std::int32_t v = p - size / 2;
    // Example: size 20 in 100 gives 0 for p 10 and 80 for p 95. A size larger than the limit gives
    // 0.
    return std::max(0, std::min(v, limit - size));
}

std::int32_t DropPlace(std::int32_t p, std::int32_t size, std::int32_t limit)
{
    std::int32_t v = std::max(0, p - size / 2);
    // Unlike PreviewPlace, this keeps a column spare at the far end. For example, p 95 with size
    // 20 in 100 gives 79.
    if (v + size >= limit)
        v = limit - size - 1;
    // A piece as wide as the layer would start at -1.
    return std::max(v, 0);
}

bool StampPiece(TDravinaBitmap& fancy, TDravinaBitmap& mask, const TDravinaBitmap& piece,
                const TDravinaBitmap& pieceMask, std::int32_t x, std::int32_t y)
{
    if (!Ready(&fancy, 24) || !Ready(&mask, 1) || !Ready(&piece, 24) || !Ready(&pieceMask, 1))
        return false;
    ImageRecord& f = *fancy.GetHandle();
    ImageRecord& m = *mask.GetHandle();
    const ImageRecord& pc = *piece.GetHandle();
    const ImageRecord& pm = *pieceMask.GetHandle();
    const std::int32_t w = std::min(f.width, m.width), h = std::min(f.height, m.height);
    // Piece pixels that fall outside the layer are skipped, so a piece may hang over any edge,
    // including at negative positions.
    for (std::int32_t r = 0; r < pc.height; ++r) {
        const std::int32_t ty = y + r;
        if (ty < 0 || ty >= h)
            continue;
        const std::uint8_t* src = pc.row(r);
        const std::uint8_t* srcMask = r < pm.height ? pm.row(r) : nullptr;
        std::uint8_t* dst = f.row(ty);
        std::uint8_t* dstMask = m.row(ty);
        for (std::int32_t c = 0; c < pc.width; ++c) {
            const std::int32_t tx = x + c;
            if (tx < 0 || tx >= w)
                continue;
            const std::uint32_t colour = ReadPixel(src, c);
            // Only white is the empty colour; pure red, yellow or cyan are paint.
            if (colour != kWhite)
                WritePixel(dst, tx, colour);
            // Mask bits are only ever cleared here, so the stamp shows its pixels but never hides
            // what is already shown.
            if (srcMask && c < pm.width && !MaskBit(srcMask, c))
                SetMaskBit(dstMask, tx, false);
        }
    }
    return true;
}

bool ShiftHalf(const TDravinaBitmap& source, TDravinaBitmap& target, bool back)
{
    const int bits = source.BitsPerPixel;
    if ((bits != 24 && bits != 1) || !Ready(&source, bits))
        return false;
    const ImageRecord& s = *source.GetHandle();
    if (!target.Create(s.width, s.height, bits))
        return false;
    ImageRecord& t = *target.GetHandle();
    const std::int32_t w = s.width;
    if (w <= 0)
        return true;
    // back shifts by the remaining part of the width, so shifting forward and then back restores
    // the picture. For example, width 5 shifts by 2 and then by 3.
    const std::int32_t shift = back ? w - w / 2 : w / 2;
    for (std::int32_t y = 0; y < s.height; ++y) {
        const std::uint8_t* from = s.row(y);
        std::uint8_t* to = t.row(y);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t sx = (x + shift) % w;
            if (bits == 24)
                WritePixel(to, x, ReadPixel(from, sx));
            else
                SetMaskBit(to, x, MaskBit(from, sx));
        }
    }
    return true;
}

void ReplaceColor(TDravinaBitmap& picture, const TRect& area, std::uint32_t from, std::uint32_t to)
{
    if (!Ready(&picture, 24))
        return;
    ImageRecord& p = *picture.GetHandle();
    const std::int32_t left = std::max(area.Left, 0), right = std::min(area.Right, p.width);
    const std::int32_t top = std::max(area.Top, 0), bottom = std::min(area.Bottom, p.height);
    // Only exact matches are replaced, and the top byte is ignored on both colours.
    from &= kWhite;
    to &= kWhite;
    for (std::int32_t y = top; y < bottom; ++y) {
        std::uint8_t* row = p.row(y);
        for (std::int32_t x = left; x < right; ++x)
            if (ReadPixel(row, x) == from)
                WritePixel(row, x, to);
    }
}

std::optional<std::uint32_t> NearestYarnColor(std::uint32_t color, std::span<const std::uint32_t> yarnColors)
{
    if ((color & kWhite) == 0)
        color = 0x010101;
    double h = 0, l = 0, s = 0;
    RGB2HLS(Red(color), Green(color), Blue(color), h, l, s);
    std::optional<std::uint32_t> found;
    for (const std::uint32_t c : yarnColors) {
        double ch = 0, cl = 0, cs = 0;
        RGB2HLS(Red(c), Green(c), Blue(c), ch, cl, cs);
        // A candidate must pass IsWithinTolerance on hue (1), saturation times 100 (2) and
        // lightness times 100 (50). A later candidate replaces an earlier one, so the last one
        // that passes is returned.
        if (IsWithinTolerance(1, static_cast<std::int32_t>(h), static_cast<std::int32_t>(ch)) &&
            IsWithinTolerance(2, static_cast<std::int32_t>(s * 100), static_cast<std::int32_t>(cs * 100)) &&
            IsWithinTolerance(50, static_cast<std::int32_t>(l * 100), static_cast<std::int32_t>(cl * 100)))
            found = c & kWhite;
    }
    return found;
}

bool MakeArrowPicture(TDravinaBitmap& picture, std::int32_t width, std::int32_t height)
{
    if (width < 3 || height < 3 || !picture.Create(width, height, 24))
        return false;
    picture.FillRect(0xFFFFFF, {0, 0, width, height});
    // Example: 30 x 21 gives mid 10, with the shaft on rows 9..11 over columns 1..18 and the head
    // from column 19.
    const std::int32_t mid = height / 2, headStart = width - width / 3 - 1;
    picture.FillRect(0x000000, {1, mid - 1, headStart, mid + 2});
    // The head narrows one row each side per column towards its tip.
    for (std::int32_t x = headStart; x < width - 1; ++x) {
        // Example, in that 30 x 21 picture: column 19 fills rows 0..20, column 27 rows 9..11, and
        // column 28 row 10 only.
        const std::int32_t half = std::min(mid, (width - 2 - x) * mid / std::max(1, width - 2 - headStart));
        picture.FillRect(0x000000, {x, mid - half, x + 1, mid + half + 1});
    }
    return true;
}

bool FramedPicture(TDravinaBitmap& canvas, const TDravinaBitmap& picture, std::int32_t width, std::int32_t height)
{
    if (width < 1 || height < 1 || !canvas.Create(width, height, 24))
        return false;
    canvas.FillRect(0xFFFFFF, {0, 0, width, height});
    const ImageRecord* from = picture.GetHandle();
    // Only a 24-bit picture is copied, clipped to the canvas; any other leaves the canvas white
    // inside the border.
    if (from && picture.BitsPerPixel == 24) {
        ImageRecord& to = *canvas.GetHandle();
        const std::int32_t w = std::min(width, picture.Width), h = std::min(height, picture.Height);
        for (std::int32_t y = 0; y < h; ++y)
            std::memcpy(to.row(y), from->row(y), static_cast<std::size_t>(w) * 3);
    }
    for (const TRect edge : {TRect{0, 0, width, 1}, TRect{0, height - 1, width, height}, TRect{0, 0, 1, height},
                             TRect{width - 1, 0, width, height}})
        canvas.FillRect(0x000000, edge);
    return true;
}

std::uint32_t Darken(std::uint32_t color)
{
    double h = 0, l = 0, s = 0;
    RGB2HLS(Red(color), Green(color), Blue(color), h, l, s);
    std::uint8_t r = 0, g = 0, b = 0;
    // Lightness drops by 0.1 and stops at 0. The result is packed with blue in the low byte.
    HLS2RGB(h, std::max(l - 0.1, 0.0), s, r, g, b);
    return std::uint32_t{b} | (std::uint32_t{g} << 8) | (std::uint32_t{r} << 16);
}

std::uint32_t RecolorPixel(std::uint32_t pixel, std::span<const std::uint32_t> kept,
                           std::span<const std::uint32_t> current)
{
    pixel &= kWhite;
    // Black and white are kept, and so is everything when there are no current colours.
    if (pixel == 0 || pixel == kWhite || current.empty())
        return pixel;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (CloseTo(kept[i], pixel))
            return (i < current.size() ? current[i] : current[0]) & kWhite;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (CloseTo(Darken(kept[i]), pixel))
            return Darken(i < current.size() ? current[i] : current[0]);
    return current[0] & kWhite;
}

bool RecolorPicture(TDravinaBitmap& picture, std::span<const std::uint32_t> kept,
                    std::span<const std::uint32_t> current)
{
    if (!Ready(&picture, 24))
        return false;
    ImageRecord& p = *picture.GetHandle();
    for (std::int32_t y = 0; y < p.height; ++y) {
        std::uint8_t* row = p.row(y);
        for (std::int32_t x = 0; x < p.width; ++x) {
            const std::uint32_t c = ReadPixel(row, x);
            if (c != 0 && c != kWhite)
                WritePixel(row, x, RecolorPixel(c, kept, current));
        }
    }
    return true;
}

bool RestoreFancyBlock(TDravinaBitmap& fancy, TDravinaBitmap& mask, std::span<const std::uint8_t> block,
                       std::int32_t length, std::span<const std::uint32_t> plyColors)
{
    constexpr std::int32_t kRows = 100;
    if (!Ready(&fancy, 24) || !Ready(&mask, 1) || length <= 0)
        return false;
    ImageRecord& f = *fancy.GetHandle();
    ImageRecord& m = *mask.GetHandle();
    if (f.width < length || m.width < length || f.height < kRows || m.height < kRows)
        return false;
    // Every row the loop reads must lie inside the stored block.
    if (block.size() < static_cast<std::size_t>(length) * 3 * kRows)
        return false;
    for (std::int32_t y = 0; y < kRows; ++y) {
        // Block rows are length x 3 bytes with no padding.
        const std::uint8_t* src = block.data() + static_cast<std::size_t>(y) * length * 3;
        std::uint8_t* dst = f.row(y);
        std::uint8_t* dstMask = m.row(y);
        for (std::int32_t x = 0; x < length; ++x) {
            const std::uint32_t c = ReadPixel(src, x);
            // Black and white count as empty and leave both layers untouched there.
            if (c == 0 || c == kWhite)
                continue;
            // With the ply colours as both lists, each pixel snaps to the ply colour it is within
            // 1 of, or to that colour's darkened shade; any other colour becomes the first ply
            // colour.
            WritePixel(dst, x, RecolorPixel(c, plyColors, plyColors));
            // A clear bit makes the restored pixel shown.
            SetMaskBit(dstMask, x, false);
        }
    }
    return true;
}

std::string MeasureText(double value, double pictureScale, int lengthUnit)
{
    if (!(value > 0) || !(pictureScale > 0))
        return "0";
    double v = value / pictureScale;
    if (lengthUnit == 1)
        v *= 0.00625;
    else if (lengthUnit == 2)
        v *= 2.54 * 0.00625;
    // every whole digit: a tiny picture scale makes a length no buffer of
    // a set size holds, and its first digits would read as another length
    return platform::FixedNotation(v, 2);
}

TPoint PrintPictureSize(std::int32_t length, double pictureScale, std::int32_t dpiX, std::int32_t dpiY,
                        std::int32_t pageWidth, std::int32_t pageHeight)
{
    if (length <= 0 || !(pictureScale > 0) || dpiX <= 0 || dpiY <= 0)
        return {0, 0};
    // Example: length 1600 at scale 1 and 300 dpi gives 3000 dots; the 100 rows give 187.5, cut to
    // 187. Each value is then held within its page size.
    const double w = length / pictureScale * dpiX * 0.00625;
    const double h = 100 / pictureScale * dpiY * 0.00625;
    return {static_cast<std::int32_t>(std::min(w, static_cast<double>(std::max(pageWidth, 0)))),
            static_cast<std::int32_t>(std::min(h, static_cast<double>(std::max(pageHeight, 0))))};
}

bool ComposePrintPicture(TDravinaBitmap& print, const TDravinaBitmap& yarn, const TDravinaBitmap& fancy,
                         const TDravinaBitmap& mask, double zoomX, double zoomY)
{
    if (!Ready(&print, 24) || !Ready(&yarn, 24) || !Ready(&fancy, 24) || !Ready(&mask, 1) || !(zoomX > 0) ||
        !(zoomY > 0))
        return false;
    ImageRecord& out = *print.GetHandle();
    const ImageRecord& y24 = *yarn.GetHandle();
    const ImageRecord& f24 = *fancy.GetHandle();
    const ImageRecord& m1 = *mask.GetHandle();
    const std::int32_t w = std::min({y24.width, f24.width, m1.width});
    const std::int32_t h = std::min({y24.height, f24.height, m1.height});
    if (w <= 0 || h <= 0)
        return false;
    // Each output column's source column is computed once and reused for every row.
    std::vector<std::int32_t> column(static_cast<std::size_t>(out.width));
    for (std::int32_t x = 0; x < out.width; ++x)
        column[static_cast<std::size_t>(x)] = std::min(static_cast<std::int32_t>(x / zoomX), w - 1);
    for (std::int32_t y = 0; y < out.height; ++y) {
        const std::int32_t sy = std::min(static_cast<std::int32_t>(y / zoomY), h - 1);
        const std::uint8_t* yr = y24.row(sy);
        const std::uint8_t* fr = f24.row(sy);
        const std::uint8_t* mr = m1.row(sy);
        std::uint8_t* dst = out.row(y);
        for (std::int32_t x = 0; x < out.width; ++x) {
            const std::int32_t sx = column[static_cast<std::size_t>(x)];
            // A set mask bit shows the yarn pixel and a clear one the fancy pixel.
            WritePixel(dst, x, MaskBit(mr, sx) ? ReadPixel(yr, sx) : ReadPixel(fr, sx));
        }
    }
    return true;
}

std::optional<std::pair<std::int32_t, std::int32_t>> RepeatRange(std::int32_t x1, std::int32_t scroll1,
                                                                 std::int32_t x2, std::int32_t scroll2,
                                                                 double pictureScale, std::int32_t width)
{
    // Example: x1 50 and x2 20, both with a scroll of 10 at scale 2, give 120 and 60, so the range
    // is (60, 120).
    std::int32_t a = static_cast<std::int32_t>((x1 + scroll1) * pictureScale);
    std::int32_t b = static_cast<std::int32_t>((x2 + scroll2) * pictureScale);
    if (a > b)
        std::swap(a, b);
    a = std::clamp(a, 0, std::max(width, 0));
    b = std::clamp(b, 0, std::max(width, 0));
    if (a >= b)
        return std::nullopt;
    return std::make_pair(a, b);
}

void DrawDottedFrame(DrawContext& dc, const TRect& frame)
{
    // The context's pen, brush and background settings are saved and put back afterwards, so the
    // caller's drawing state is unchanged.
    const PenSpec pen = dc.pen();
    const BrushSpec brush = dc.brush();
    const TColor background = dc.bkColor();
    const BackgroundMode mode = dc.bkMode();
    dc.selectPen({PenStyle::Dot, 1, clBlack});
    dc.selectBrush({BrushStyle::Clear, clWhite, nullptr});
    dc.setBkColor(clWhite);
    // The opaque white background fills the gaps of the dotted pen with white.
    dc.setBkMode(BackgroundMode::Opaque);
    dc.rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
    dc.selectPen(pen);
    dc.selectBrush(brush);
    dc.setBkColor(background);
    dc.setBkMode(mode);
}

void GuideBands::Toggle(const TRect& band)
{
    if (band.Right <= band.Left || band.Bottom <= band.Top)
        return;
    // Toggling the same band a second time removes it. An empty band is ignored.
    const auto shown = std::find(bands_.begin(), bands_.end(), band);
    if (shown != bands_.end())
        bands_.erase(shown);
    else
        bands_.push_back(band);
}

TRect GuideBand(TPoint from, TPoint to, std::int32_t width, std::int32_t height)
{
    // The pixels from `a` up to `b`, b itself left out, in either direction.
    auto span = [](std::int32_t a, std::int32_t b) {
        // Example: from 10 to 4 gives 5..11, which covers pixels 5..10.
        return a <= b ? std::pair{a, b} : std::pair{b + 1, a + 1};
    };
    TRect band;
    if (from.y == to.y) {
        const auto [left, right] = span(from.x, to.x);
        band = {left, from.y, right, from.y + 1};
    } else {
        const auto [top, bottom] = span(from.y, to.y);
        band = {from.x, top, from.x + 1, bottom};
    }
    band.Left = std::max(band.Left, 0);
    band.Top = std::max(band.Top, 0);
    band.Right = std::min(band.Right, width);
    band.Bottom = std::min(band.Bottom, height);
    if (band.Right <= band.Left || band.Bottom <= band.Top)
        return {};
    return band;
}

void InvertGuideBands(DrawContext& dc, const std::vector<TRect>& bands,
                      const std::function<TRect(const TRect&)>& toView, TPoint viewSize)
{
    for (const TRect& band : bands) {
        TRect r = toView(band);
        r.Left = std::max(r.Left, 0);
        r.Top = std::max(r.Top, 0);
        r.Right = std::min(r.Right, viewSize.x);
        r.Bottom = std::min(r.Bottom, viewSize.y);
        if (r.Right > r.Left && r.Bottom > r.Top)
            dc.bitBlt(r.Left, r.Top, r.Width(), r.Height(), nullptr, 0, 0, DSTINVERT);
    }
}

} // namespace yarntools
