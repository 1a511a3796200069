/*
 * Imaging operations on ImageRecord: allocating pixel blocks, making, freeing, moving and copying
 * records of 1, 8 or 24 bits, reading and writing single pixels and palette entries, matching
 * colours to palette indices, and keeping the selection region. create and duplicate free the
 * destination first, so a record they fail to make is left empty with allocated false. Pixel and
 * palette accessors check allocated and their ranges and quietly give 0 or do nothing outside
 * them. Region calls map between the caller's coordinates and the picture's through a
 * RegionTransform, and the stored region is always clipped to the picture or dropped when empty.
 */
#include "pictures/Imaging.h"

#include "pictures/DrawContext.h"
#include "pictures/PictureClipboard.h"
#include "pictures/PixelLayout.h"
#include "platform/sys/LargeMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

PixelBlock AllocatePixels(std::int64_t size, PixelFill fill)
{
    if (size < 0 || static_cast<std::uint64_t>(size) > SIZE_MAX / 2)
        return nullptr;
    // A size of 0 still asks for one byte, so a successful request never gives a null block;
    // negative sizes and sizes above SIZE_MAX / 2 are refused before any allocation.
    const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 1;
    // calloc hands out fresh zeroed blocks without touching every page, but
    // must clear a block the heap reuses, which costs as much as filling it.
    void* block = fill == PixelFill::Cleared ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (bytes >= platform::kLargeBlock)
        platform::AdviseLargePages(block, bytes);
    return PixelBlock(static_cast<std::uint8_t*>(block));
}

namespace imaging {

// Entries are blue, green, red, reserved: a 1-bit palette gets black at 0, white at 1 and zeros
// elsewhere; any other depth gets a grey ramp where entry i is (i, i, i).
std::array<RGBQUAD, 256> defaultPalette(int bitsPerPixel)
{
    std::array<RGBQUAD, 256> p{};
    if (bitsPerPixel == 1) {
        p[1] = {255, 255, 255, 0};
        return p;
    }
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        p[static_cast<std::size_t>(i)] = {v, v, v, 0};
    }
    return p;
}

bool create(ImageRecord& record, std::int32_t width, std::int32_t height, int bitsPerPixel, PixelFill fill)
{
    // Freeing first drops the old pixels and region even when the new size or depth is refused, so
    // a failed create leaves an empty record.
    free(record);
    if (width < 1 || height < 1 || (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24))
        return false;
    const std::int64_t stride = BytesPerRowFor(width, bitsPerPixel);
    PixelBlock block = AllocatePixels(stride * height, fill);
    if (!block)
        return false;
    record.width = width;
    record.height = height;
    record.bitsPerPixel = static_cast<std::uint16_t>(bitsPerPixel);
    record.bytesPerRow = stride;
    record.pixels = std::move(block);
    record.palette = defaultPalette(bitsPerPixel);
    record.allocated = true;
    return true;
}

// The palette is left as it was; only pixels, region, sizes and the allocated flag are cleared.
void free(ImageRecord& record)
{
    record.pixels.reset();
    record.region.reset();
    record.width = 0;
    record.height = 0;
    record.bitsPerPixel = 0;
    record.bytesPerRow = 0;
    record.allocated = false;
}

void takeOver(ImageRecord& destination, ImageRecord& source)
{
    destination = std::move(source);
    // Resetting the moved-from record clears the sizes, depth, flag and palette that the move left
    // behind, so source reads as an empty record.
    source = ImageRecord{};
}

bool duplicate(ImageRecord& destination, const ImageRecord& source)
{
    free(destination);
    // An unallocated source gives an empty destination and still counts as success.
    if (!source.allocated)
        return true;
    PixelBlock block = AllocatePixels(source.byteSize());
    if (!block)
        return false;
    std::memcpy(block.get(), source.pixels.get(), static_cast<std::size_t>(source.byteSize()));
    destination.width = source.width;
    destination.height = source.height;
    destination.bitsPerPixel = source.bitsPerPixel;
    destination.bytesPerRow = source.bytesPerRow;
    destination.pixels = std::move(block);
    destination.palette = source.palette;
    if (source.region)
        destination.region = std::make_unique<Region>(*source.region);
    destination.allocated = true;
    return true;
}

// Squared RGB distance; only a strictly smaller distance replaces the best, so ties go to the
// lowest index. With the grey ramp and colour (10, 20, 30), entry 20 scores 100 + 0 + 100 = 200
// while entries 19 and 21 score 203, so 20 is chosen.
int nearestIndex(const RGBQUAD* palette, int count, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < count; ++i) {
        const int dr = palette[i].rgbRed - r, dg = palette[i].rgbGreen - g, db = palette[i].rgbBlue - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

// Entries are sorted by green and then index, so nearest can search outward from the asked green
// value instead of across every entry.
PaletteMatcher::PaletteMatcher(const RGBQUAD* palette, int count)
{
    for (int i = 0; i < count; ++i)
        entries_.push_back({palette[i].rgbGreen, palette[i].rgbRed, palette[i].rgbBlue, i});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.g != b.g ? a.g < b.g : a.index < b.index;
    });
}

int PaletteMatcher::nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
{
    // An empty matcher answers index 0.
    if (entries_.empty())
        return 0;
    int best = INT32_MAX, bestIndex = 0;
    auto consider = [&](const Entry& e) {
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    // The first entry whose green is not below g; the upward loop covers it and everything
    // greener, the downward loop everything less green.
    const auto start = std::lower_bound(entries_.begin(), entries_.end(), int(g),
                                        [](const Entry& e, int v) { return e.g < v; });
    // Upwards, then downwards; a side stops once its green distance alone is
    // beyond the best (equal distances still count for the lower index).
    for (auto it = start; it != entries_.end(); ++it) {
        // The green difference alone is a lower bound on an entry's distance, and entries further
        // along differ more, so once its square exceeds the best no later entry can win; using >
        // rather than >= keeps equal distances, which gives the same answer as nearestIndex.
        const int dg = it->g - g;
        if (dg * dg > best)
            break;
        consider(*it);
    }
    for (auto it = start; it != entries_.begin();) {
        --it;
        const int dg = g - it->g;
        if (dg * dg > best)
            break;
        consider(*it);
    }
    return bestIndex;
}

// A 24-bit pixel's three stored bytes are packed low to high, so the value is blue in the low byte
// and red in the high one. Outside the picture, or unallocated, the answer is 0, which is also a
// real pixel value.
std::uint32_t pixelValue(const ImageRecord& record, std::int32_t x, std::int32_t y)
{
    if (!record.allocated || !record.contains(x, y))
        return 0;
    const std::uint8_t* row = record.row(y);
    switch (record.bitsPerPixel) {
    case 1: return GetBit(row, x);
    case 8: return row[x];
    case 24: {
        const std::uint8_t* p = row + std::int64_t(x) * 3;
        return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    }
    default: return 0;
    }
}

void setPixelValue(ImageRecord& record, std::int32_t x, std::int32_t y, std::uint32_t value)
{
    if (!record.allocated || !record.contains(x, y))
        return;
    std::uint8_t* row = record.row(y);
    switch (record.bitsPerPixel) {
    // A 1-bit picture takes only the value's low bit; an 8-bit one its low byte.
    case 1: PutBit(row, x, value & 1u); break;
    case 8: row[x] = static_cast<std::uint8_t>(value); break;
    case 24: {
        std::uint8_t* p = row + std::int64_t(x) * 3;
        p[0] = static_cast<std::uint8_t>(value);
        p[1] = static_cast<std::uint8_t>(value >> 8);
        p[2] = static_cast<std::uint8_t>(value >> 16);
        break;
    }
    default: break;
    }
}

TColor pixelColor(const ImageRecord& record, std::int32_t x, std::int32_t y)
{
    const std::uint32_t v = pixelValue(record, x, y);
    if (record.bitsPerPixel == 24)
        return RGBColor(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
    // For 1 and 8 bits the value is looked up in the palette.
    const RGBQUAD& q = record.palette[v & 0xFF];
    return RGBColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

std::uint32_t valueForColor(const ImageRecord& record, TColor color)
{
    const int entries = record.bitsPerPixel == 1 ? 2 : 256;
    // On a palette picture an index colour is used directly, clamped to the last entry: index 5 on
    // a 1-bit picture gives 1.
    if (record.bitsPerPixel != 24 && IsPaletteIndex(color))
        return std::min<std::uint32_t>(color & 0xFF, std::uint32_t(entries - 1));
    // On a 24-bit picture an index colour is turned into its palette entry's colour before
    // packing.
    if (IsPaletteIndex(color)) {
        const RGBQUAD& q = record.palette[color & 0xFF];
        color = RGBColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    const std::uint8_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (record.bitsPerPixel == 24)
        return b | (std::uint32_t(g) << 8) | (std::uint32_t(r) << 16);
    // Otherwise the nearest of the 2 or 256 entries is chosen.
    return static_cast<std::uint32_t>(nearestIndex(record.palette.data(), entries, r, g, b));
}

void getColors(const ImageRecord& record, int first, int count, RGBQUAD* entries)
{
    if (!record.allocated || !entries || first < 0 || count <= 0)
        return;
    // Copying stops at entry 255: first 250 with count 10 copies only 6 entries.
    for (int i = 0; i < count && first + i < 256; ++i)
        entries[i] = record.palette[static_cast<std::size_t>(first + i)];
}

void putColors(ImageRecord& record, int first, int count, const RGBQUAD* entries)
{
    if (!record.allocated || !entries || first < 0 || count <= 0)
        return;
    for (int i = 0; i < count && first + i < 256; ++i)
        record.palette[static_cast<std::size_t>(first + i)] = entries[i];
}

bool hasRegion(const ImageRecord& record)
{
    return record.region != nullptr;
}

void freeRegion(ImageRecord& record)
{
    record.region.reset();
}

// A new region mapped through the transform; null when the picture has no selection.
std::unique_ptr<Region> getRegion(const ImageRecord& record, const RegionTransform& transform)
{
    if (!record.region)
        return nullptr;
    return std::make_unique<Region>(record.region->transformed(transform));
}

bool setRegion(ImageRecord& record, const RegionTransform& transform, const Region& region, RegionCombine mode)
{
    if (!record.allocated || !transform.isValid())
        return false;
    const Region picture = Region::fromRect(record.bounds());
    // The caller's region is mapped back into picture coordinates before combining.
    const Region incoming = region.untransformed(transform);
    const Region existing = record.region ? *record.region : Region{};
    Region result;
    switch (mode) {
    case RegionCombine::And: result = Region::combine(existing, incoming, Region::Op::And); break;
    case RegionCombine::Set: result = incoming; break;
    // Incoming minus the existing selection, where AndNotRegion below takes existing minus
    // incoming.
    case RegionCombine::AndNotPicture:
        result = Region::combine(incoming, existing, Region::Op::Diff);
        break;
    case RegionCombine::AndNotRegion: result = Region::combine(existing, incoming, Region::Op::Diff); break;
    case RegionCombine::Or: result = Region::combine(existing, incoming, Region::Op::Or); break;
    case RegionCombine::Xor: result = Region::combine(existing, incoming, Region::Op::Xor); break;
    // Everything in the picture except the incoming region.
    case RegionCombine::SetNot: result = Region::combine(picture, incoming, Region::Op::Diff); break;
    default: return false;
    }
    // A region never reaches outside its picture.
    result = Region::combine(result, picture, Region::Op::And);
    // An empty result drops the region, so hasRegion is false rather than true with nothing
    // selected.
    if (result.isEmpty())
        record.region.reset();
    else
        record.region = std::make_unique<Region>(std::move(result));
    return true;
}

bool setRectRegion(ImageRecord& record, const RegionTransform& transform, const TRect& rect, RegionCombine mode)
{
    return setRegion(record, transform, Region::fromRect(rect), mode);
}

bool makeOutlinePattern(ImageRecord& record, int phase)
{
    if (!create(record, 8, 8, 1))
        return false;
    // An 8 x 8 1-bit pattern of diagonal stripes, four pixels set and four clear along each row;
    // phase shifts them. At phase 0 row 0 sets x 4 to 7, at phase 1 x 3 to 6.
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 8; ++x)
            setPixelValue(record, x, y, ((x + y + phase) & 7) >= 4 ? 1u : 0u);
    return true;
}

BrushSpec patternBrush(const ImageRecord& record)
{
    // An empty picture gives a clear brush with no pattern.
    if (!record.allocated || record.width < 1 || record.height < 1)
        return {BrushStyle::Clear, clWhite, nullptr};
    auto pattern = std::make_shared<BrushPattern>();
    // The picture is tiled into an 8 x 8 colour pattern, wrapping with modulo so a picture smaller
    // than 8 repeats.
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 8; ++x)
            pattern->colors[static_cast<std::size_t>(y * 8 + x)] = pixelColor(record, x % record.width, y % record.height);
    return {BrushStyle::Pattern, clBlack, std::move(pattern)};
}

bool outlineRegion(DrawContext& dc, const ImageRecord& record, const RegionTransform& transform, int phase)
{
    if (!record.region)
        return false;
    ImageRecord pattern;
    if (!makeOutlinePattern(pattern, phase))
        return false;
    // The selection is mapped through the transform and framed with the striped pattern brush; the
    // false returns above mean nothing was drawn.
    dc.frameRegion(record.region->transformed(transform), patternBrush(pattern), 1, 1);
    return true;
}

std::vector<RGBQUAD> paintPalette(const ImageRecord& record)
{
    // Only 8-bit pictures give their 256 palette entries; other depths give an empty list.
    if (!record.allocated || record.bitsPerPixel != 8)
        return {};
    return {record.palette.begin(), record.palette.end()};
}

bool copyToClipboard(const ImageRecord& record)
{
    // Only 24-bit pictures are copied; the clipboard gets the sizes, row length and pixel block as
    // they are held.
    if (!record.allocated || record.bitsPerPixel != 24)
        return false;
    IPictureClipboard* clipboard = PictureClipboard();
    if (!clipboard)
        return false;
    return clipboard->putPicture(record.width, record.height, record.bytesPerRow, record.pixels.get());
}

} // namespace imaging
