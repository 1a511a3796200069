#pragma once
// Block copies between pictures with GDI's ternary raster codes and GDI's
// conversions between depths:
// - 8 bits to 24: through the source palette;
// - 24 bits (or 8 with another palette) to 8: the nearest entry of the
//   destination palette;
// - 1 bit to 8 or 24: a 0 bit becomes the destination's text colour, a 1 bit
//   its background colour;
// - 8 or 24 bits to 1: pixels of the source's background colour become 1,
//   every other pixel 0;
// - 1 bit to 1 bit: the bits as they are.
// The raster code then combines pattern (the brush), source and destination
// bit by bit: on indexes for 8 bits, on each byte for 24 bits.

#include "pictures/DrawContext.h"
#include "pictures/ImageRecord.h"

#include <cstdint>

namespace blit {

struct Colors {
    TColor destText = clBlack;
    TColor destBack = clWhite;
    TColor sourceBack = clWhite;
};

// The truth-table byte of a raster code and whether it reads the source,
// the pattern or the destination.
inline std::uint8_t ropTable(std::uint32_t rop) { return static_cast<std::uint8_t>(rop >> 16); }
inline bool usesSource(std::uint32_t rop) { const auto t = ropTable(rop); return ((t >> 2) & 0x33) != (t & 0x33); }
inline bool usesPattern(std::uint32_t rop) { const auto t = ropTable(rop); return ((t >> 4) & 0x0F) != (t & 0x0F); }

// Copies the source rectangle (sourceX, sourceY, width, height) to (x, y),
// clipped to both pictures. The source may be null for codes that do not read
// it. False when the destination is not allocated or a needed source is missing.
bool bitBlt(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            const ImageRecord* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop,
            const Colors& colors, const BrushSpec& brush);

// The same with the source rectangle stretched to the destination rectangle
// by pixel replication and dropping.
bool stretchBlt(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                const ImageRecord* source, std::int32_t sourceX, std::int32_t sourceY,
                std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop,
                const Colors& colors, const BrushSpec& brush);

// Whether the brush paints pixel (x, y) with its colour; hatched brushes leave
// the other pixels to the background colour.
bool brushCovers(BrushStyle style, std::int32_t x, std::int32_t y);

} // namespace blit
