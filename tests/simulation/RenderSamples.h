#pragma once
// Stitch grids and pictures for the renderer tests.

#include "pictures/DravinaBitmap.h"
#include "simulation/Tricot.h"
#include "simulation/Yarnmap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace samples {

// A grid whose every cell holds a stitch at its regular point.
inline std::unique_ptr<Tricot> StitchGrid(std::int32_t wales, std::int32_t courses, double waleSpacing,
                                          double courseSpacing)
{
    auto grid = std::make_unique<Tricot>(wales, courses, waleSpacing, courseSpacing);
    for (std::size_t k = 0; k < grid->CellCount(); ++k)
        grid->CellAt(k).Stitch = 1;
    return grid;
}

// A yarn map over the grid with a tile of width x height pixels, as the
// shading passes read it (no segments).
inline std::unique_ptr<Yarnmap> MapOver(Tricot& grid, std::int32_t width, std::int32_t height,
                                        std::uint8_t backView = 0)
{
    auto map = std::make_unique<Yarnmap>(width, height, 1.0, backView != 0, false, 0, TColor{0});
    map->Grid = &grid;
    return map;
}

// The records of one cell.
struct CellRecords {
    std::int32_t wale = 0, course = 0;
    std::vector<OverlapRecord> overlaps;
    std::vector<UnderlapRecord> underlaps;
    std::vector<InlayRecord> inlays;
};

// Gives the cells these records; once per grid.
inline void SetRecords(Tricot& grid, const std::vector<CellRecords>& cells)
{
    std::vector<std::uint32_t> overlaps(grid.CellCount()), underlaps(grid.CellCount()), inlays(grid.CellCount());
    for (const CellRecords& c : cells) {
        const std::size_t k = grid.CellIndex(c.wale, c.course);
        overlaps[k] = static_cast<std::uint32_t>(c.overlaps.size());
        underlaps[k] = static_cast<std::uint32_t>(c.underlaps.size());
        inlays[k] = static_cast<std::uint32_t>(c.inlays.size());
    }
    grid.ReserveRecords(underlaps, inlays, overlaps);
    for (const CellRecords& c : cells) {
        Octopus& cell = grid.GetCell(c.wale, c.course);
        cell.HasOverlap = c.overlaps.empty() ? 0 : 1;
        for (const auto& r : c.overlaps)
            cell.Overlaps.Append(r);
        for (const auto& r : c.underlaps)
            cell.Underlaps.Append(r);
        for (const auto& r : c.inlays)
            cell.Inlays.Append(r);
    }
}

using Bgr = std::array<std::uint8_t, 3>;
using PixelRule = std::function<Bgr(std::int32_t x, std::int32_t y)>;

// A 24-bit picture whose pixel (x, y) the rule gives.
inline std::unique_ptr<TDravinaBitmap> MakePicture(std::int32_t width, std::int32_t height, const PixelRule& rule)
{
    auto picture = std::make_unique<TDravinaBitmap>();
    if (!picture->Create(width, height, 24) || !picture->BeginRowAccess())
        return nullptr;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = picture->GetRow(y);
        for (std::int32_t x = 0; x < width; ++x) {
            const Bgr bgr = rule(x, y);
            std::copy(bgr.begin(), bgr.end(), row + 3 * x);
        }
        picture->PutRow(y);
    }
    picture->EndRowAccess();
    return picture;
}

inline Bgr PixelOf(const TDravinaBitmap& picture, std::int32_t x, std::int32_t y)
{
    const std::uint32_t c = picture.GetPixel(x, y);
    return {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
}

// Every pixel, row by row.
inline std::vector<Bgr> PixelsOf(const TDravinaBitmap& picture)
{
    std::vector<Bgr> pixels;
    for (std::int32_t y = 0; y < picture.Height; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x)
            pixels.push_back(PixelOf(picture, x, y));
    return pixels;
}

// FNV-1a over bytes: tells pictures and tiles apart in sets. (A set of the
// byte vectors themselves makes GCC's -O3 warn about their comparison.)
inline std::uint64_t BytesHash(const std::uint8_t* bytes, std::size_t size,
                               std::uint64_t hash = 1469598103934665603ull)
{
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Whether every pixel equals the pixel of the first tile at its place.
inline bool RepeatsTile(const TDravinaBitmap& picture, std::int32_t width, std::int32_t height)
{
    for (std::int32_t y = 0; y < picture.Height; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x)
            if (PixelOf(picture, x, y) != PixelOf(picture, x % width, y % height))
                return false;
    return true;
}

} // namespace samples
