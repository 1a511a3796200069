#pragma once
// The imaging operations that pictures are built on: records, rows and pixels,
// palettes, fills, resizing, flips, colour-resolution conversion, selection
// regions, paint palettes and the clipboard. Every operation reports failure by
// its result only.

#include "pictures/DrawContext.h"
#include "pictures/ImageRecord.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace imaging {

// The most pixels a picture read from an image file may have (128 Mi, e.g.
// 16,384 x 8,192): a file whose header claims more is refused before anything
// is allocated, as a few bytes of compressed data can claim gigabytes.
inline constexpr std::int64_t kMaxFilePixels = std::int64_t(1) << 27;
// A picture beyond a caller's floor of pixels is taken only from a file that
// holds at least one byte for this many of its pixels: a real photo carries
// its detail (a camera's JPEG a hundred bytes or more for a thousand
// pixels), while a few bytes claiming a huge picture do not.
inline constexpr std::int64_t kPixelsPerFileByte = 1000;

// What a caller takes from a picture file beyond kMaxFilePixels, which every
// reader keeps; the default takes whatever that allows. The bound holds the
// picture as it is decoded (a JPEG decoded at a reduced scale by its reduced
// size), and a reader refuses a picture beyond it from its header.
struct FileBound {
    // The longest side, in pixels.
    std::int32_t maxSide = INT32_MAX;
    // Run-length bitmap data must put at least one pixel in this many of the
    // picture's (pixels left out stay index 0); 0 takes data that put none.
    // Pictures of up to 65,536 pixels are taken whatever their data put.
    std::int64_t runLengthSparsest = 0;
    // The most pixels in all from any file (never more than kMaxFilePixels).
    std::int64_t maxPixels = kMaxFilePixels;
    // A JPEG may be decoded at 1/2, 1/4 or 1/8 of its size where that still
    // leaves it at least this many rows (0: always at full size), for a
    // caller that scales the picture down to that height anyway.
    std::int32_t reducedRows = 0;
    // Beyond maxPixels, up to this many pixels from a file of at least one
    // byte for every kPixelsPerFileByte of them (0: none beyond maxPixels).
    std::int64_t carriedPixels = 0;
    // A picture of more pixels than this as its file holds it, whatever
    // size it is decoded at, is taken only from a file of at least one byte
    // for every kPixelsPerFileByte of them.
    std::int64_t uncarriedPixels = kMaxFilePixels;

    // The pixels `carriedBytes` bytes stand for, one byte for every
    // kPixelsPerFileByte of them.
    static std::int64_t pixelsCarried(std::int64_t carriedBytes)
    {
        return carriedBytes > INT64_MAX / kPixelsPerFileByte ? INT64_MAX : carriedBytes * kPixelsPerFileByte;
    }

    // The most pixels a file whose picture data carry `fileBytes` bytes may
    // give. The bytes are a file's whole but for a JPEG, where only what
    // its scans' coded data carry counts (jpeg::carriedBytes).
    std::int64_t mostPixels(std::int64_t fileBytes) const
    {
        return std::min(std::max(maxPixels, std::min(carriedPixels, pixelsCarried(fileBytes))), kMaxFilePixels);
    }

    // True for a picture of `filePixels` pixels as its file holds it, from
    // data that carry `fileBytes` bytes.
    bool carries(std::int64_t filePixels, std::int64_t fileBytes) const
    {
        return filePixels <= uncarriedPixels || filePixels <= pixelsCarried(fileBytes);
    }

    // True for a picture of width x height (at least 1 x 1) within the bound,
    // from data that carry `fileBytes` bytes (as for mostPixels).
    bool takes(std::int64_t width, std::int64_t height, std::int64_t fileBytes) const
    {
        return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide
            && width * height <= mostPixels(fileBytes) && carries(width * height, fileBytes);
    }
};

// Run-length data of a picture that a user picks from a file to measure or
// to print as a logo must put at least one pixel in this many of it, so that
// a kilobyte of codes cannot stand for hundreds of megabytes.
inline constexpr std::int64_t kPhotoRunLengthSparsest = 256;

// Creates an empty picture of width x height at 1, 8 or 24 bits, rows from the
// top; any other depth or a size below 1 fails. The record is freed first. An
// 8-bit picture starts with a grey ramp palette, a 1-bit one with black and
// white; its pixels start cleared unless `fill` says otherwise.
bool create(ImageRecord& record, std::int32_t width, std::int32_t height, int bitsPerPixel,
            PixelFill fill = PixelFill::Cleared);
void free(ImageRecord& record);
// The destination takes over the source's pixels, palette and region.
void takeOver(ImageRecord& destination, ImageRecord& source);
// A full copy (pixels, palette, region) into a new record; false when memory fails.
bool duplicate(ImageRecord& destination, const ImageRecord& source);

// The default palettes of new pictures.
std::array<RGBQUAD, 256> defaultPalette(int bitsPerPixel);

// The colour of pixel (x, y) as a Windows colour value (through the palette
// for 1 and 8 bits); 0 outside the picture.
TColor pixelColor(const ImageRecord& record, std::int32_t x, std::int32_t y);
// The stored value of pixel (x, y): an index for 1 and 8 bits, B + G*256 +
// R*65536 (the stored byte order) for 24 bits; 0 outside the picture.
std::uint32_t pixelValue(const ImageRecord& record, std::int32_t x, std::int32_t y);
void setPixelValue(ImageRecord& record, std::int32_t x, std::int32_t y, std::uint32_t value);

// The stored value that a colour gives in this picture: the nearest palette
// entry for 1 and 8 bits (a PaletteIndex colour names its entry directly), the
// bytes blue-green-red for 24 bits.
std::uint32_t valueForColor(const ImageRecord& record, TColor color);
// The palette entry nearest to a colour (squared distance, lowest index on ties).
int nearestIndex(const RGBQUAD* palette, int count, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The nearest-entry search for many colours against one palette: entries
// sorted by green, searched outwards from the colour's green until no closer
// entry can follow. Gives exactly what nearestIndex gives.
class PaletteMatcher {
public:
    PaletteMatcher(const RGBQUAD* palette, int count);
    int nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

private:
    struct Entry { int g, r, b, index; };
    std::vector<Entry> entries_;
};

void getColors(const ImageRecord& record, int first, int count, RGBQUAD* entries);
void putColors(ImageRecord& record, int first, int count, const RGBQUAD* entries);

// Paints the whole picture, or only the selection region when there is one.
bool fill(ImageRecord& record, TColor color);
// Resizes the content in place: nearest pixel, or (resample, 24 bits) the
// average of the source area each new pixel covers.
bool resize(ImageRecord& record, std::int32_t width, std::int32_t height, bool resample);
bool flip(ImageRecord& record);
bool mirror(ImageRecord& record);
// Copies the top-left width x height pixels of source to (0, 0) of destination
// (equal depths).
bool copyTopLeft(ImageRecord& destination, const ImageRecord& source, std::int32_t width, std::int32_t height);
// Converts in place to 8 bits (at most `colors` colours) or to 24 bits.
bool convertColorResolution(ImageRecord& record, int bitsPerPixel, int colors = 250);

// Selection regions, through a region transform between picture and device.
bool hasRegion(const ImageRecord& record);
void freeRegion(ImageRecord& record);
std::unique_ptr<Region> getRegion(const ImageRecord& record, const RegionTransform& transform);
bool setRegion(ImageRecord& record, const RegionTransform& transform, const Region& region, RegionCombine mode);
bool setRectRegion(ImageRecord& record, const RegionTransform& transform, const TRect& rect, RegionCombine mode);

// The selection-outline pattern of a phase (0 to 7, taken mod 8): an 8 x 8
// picture of 1 bit, white where (x + y + phase) mod 8 is 4 or more and black
// elsewhere, so that the phases in turn make diagonal stripes crawl.
bool makeOutlinePattern(ImageRecord& record, int phase);
// A pattern brush of the top-left 8 x 8 pixels of a picture (a smaller picture
// repeats), in the colours the picture shows; a clear brush for a picture that
// is not allocated.
BrushSpec patternBrush(const ImageRecord& record);

// Draws the outline of the picture's selection region on a context: the
// region in device coordinates (through the transform) framed one pixel wide
// with the outline pattern of the phase. False when the picture has no region.
bool outlineRegion(DrawContext& dc, const ImageRecord& record, const RegionTransform& transform, int phase);

// The palette for painting a picture: its 256 entries for 8 bits, none otherwise.
std::vector<RGBQUAD> paintPalette(const ImageRecord& record);
// Puts a 24-bit picture on the clipboard through the program's clipboard.
bool copyToClipboard(const ImageRecord& record);

} // namespace imaging
