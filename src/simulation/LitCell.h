#pragma once
// A work record with a relief: the cell's height on a surface over the stitch
// grid and the brightness factor that the surface's slope gives it. The
// spandex shading, the run-in shading and loop raising share the steps on
// such cells below; each pass sets the heights and turns the slopes into
// light by its own rule. Every step walks the cells wale by wale and draws
// from the program's random generator in that order, so a seeded generator
// gives the same relief every time.

#include "common/Random.h"
#include "simulation/CellBlock.h"
#include "simulation/QuadCell.h"
#include "simulation/Vector.h"

#include <cstdint>

struct LitCell : QuadCell {
    double Elevation = 0;
    double Light = 0;
};

// Every cell's height moves by 0.1 - 0.02 x (0 to 9): one draw per cell.
template <class Cell>
void AddElevationNoise(CellBlock<Cell>& cells)
{
    for (std::int32_t i = 0; i < cells.Wales(); ++i)
        for (std::int32_t j = 0; j < cells.Courses(); ++j)
            cells.At(i, j).Elevation += 0.1 - 0.02 * ProgramRandom::Below(10);
}

// 16 x wales x courses times a cell chosen at random (wale drawn first) moves
// 5 % of the way to the mean height of the 3 x 3 cells around it.
template <class Cell>
void SmoothElevations(CellBlock<Cell>& cells)
{
    const std::int64_t rounds = 16 * std::int64_t(cells.Wales()) * cells.Courses();
    for (std::int64_t n = 0; n < rounds; ++n) {
        const std::int32_t x = ProgramRandom::Below(cells.Wales());
        const std::int32_t y = ProgramRandom::Below(cells.Courses());
        double sum = 0;
        for (std::int32_t dx = -1; dx <= 1; ++dx)
            for (std::int32_t dy = -1; dy <= 1; ++dy)
                sum += cells.At(x + dx, y + dy).Elevation;
        Cell& cell = cells.At(x, y);
        cell.Elevation = 0.95 * cell.Elevation + 0.05 * sum / 9.0;
    }
}

// The light direction, normalised.
inline Vector LightDirection(double x, double y, double z)
{
    Vector light;
    light.Set(x, y, z);
    light.Normalize();
    return light;
}

// The cosine between the light and the surface normal at cell (i, j): the
// normal is (1, 0, dR) x (0, 1, dU), with the height steps dR to the next
// wale and dU to the next course.
template <class Cell>
double FacingLight(const CellBlock<Cell>& cells, std::int32_t i, std::int32_t j, const Vector& light)
{
    const double here = cells.At(i, j).Elevation;
    Vector right, up, normal;
    right.Set(1, 0, cells.At(i + 1, j).Elevation - here);
    up.Set(0, 1, cells.At(i, j + 1).Elevation - here);
    normal.Set(0, 0, 0);
    normal.Cross(right, up);
    normal.Normalize();
    return normal.Dot(light);
}

// The light at a point (s, t) of cell (i, j)'s quad, s and t from 0 to 1:
// the four corner cells' lights, blended bilinearly.
template <class Cell>
double BlendedLight(const CellBlock<Cell>& cells, std::int32_t i, std::int32_t j, double s, double t)
{
    return ((1 - s) * cells.At(i, j).Light + s * cells.At(i + 1, j).Light) * (1 - t)
           + ((1 - s) * cells.At(i, j + 1).Light + s * cells.At(i + 1, j + 1).Light) * t;
}

// The quad pass of a relief: every pixel of every quad, the largest corner
// row and column included or not, is multiplied by the blended light at its
// place in the quad.
template <class Cell>
void MultiplyByLight(const CellBlock<Cell>& cells, TileEffect& tile, bool withMaximum, IProgressReport* progress)
{
    cells.ForEachQuadPixel(tile, withMaximum, progress,
                           [&](std::int32_t i, std::int32_t j, const Cell& cell, std::int32_t x, std::int32_t y,
                               std::int32_t column, std::int32_t row) {
                               double s = 0, t = 0;
                               cell.LocalFraction(x, y, s, t);
                               tile.Multiply(column, row, BlendedLight(cells, i, j, s, t));
                           });
}
