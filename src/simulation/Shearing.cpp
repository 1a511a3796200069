/*
 * Marks which underlaps each stitch has cut, then visits every pixel of every quad. Where any of
 * the quad's four corner stitches is sheared, it weighs the sheared corners by nearness and may
 * choose one. It then paints the pixel in one of that stitch's cut yarns' colours, made lighter or
 * darker at random. Marking must come before the pixel pass, which reads IsSheared and CutYarns of
 * all four corners.
 */
#include "simulation/Shearing.h"

#include "colour/ColorConvert.h"
#include "common/Random.h"
#include "simulation/TreatmentEffect.h"
#include "simulation/Tricot.h"

#include <algorithm>

void MarkShearing(CellBlock<ShearCell>& cells, const Tricot& grid, const TreatmentData& treatment)
{
    if (treatment.Courses.empty())
        return;
    cells.MarkStitches(grid, [&](ShearCell& cell, const Octopus& octopus, std::int32_t course) {
        const TreatmentData::CourseRecord& record = *CourseRecordOf(treatment, course);
        const bool deciding = DecidingFlag(octopus, record);
        for (const UnderlapRecord& underlap : octopus.Underlaps) {
            // Bars outside the array are skipped because they index CutYarns.
            if (underlap.Bar < 0 || underlap.Bar >= kMaxBarCount)
                continue;
            const Yarn*& slot = cell.CutYarns[static_cast<std::size_t>(underlap.Bar)];
            if (deciding && BarTreated(record, underlap.Bar)) {
                cell.IsSheared = 1;
                slot = underlap.Yarn;
            } else {
                slot = nullptr;
            }
        }
    });
}

bool FibreWeights(const std::array<bool, 4>& sheared, double u, double v, double waleSpacing, double courseSpacing,
                  std::array<double, 4>& weights)
{
    // Spacing 10 by 10 and pixel (2, 3) give areas 56, 14, 24 and 6. With corners 0 and 3 sheared,
    // the squares 3136 and 36 become 0.989 and 0.011, so squaring favours the near corner more
    // than the plain areas would.
    weights = {(waleSpacing - u) * (courseSpacing - v), u * (courseSpacing - v), (waleSpacing - u) * v, u * v};
    double sum = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        weights[k] = sheared[k] ? weights[k] * weights[k] : 0.0;
        sum += weights[k];
    }
    // This is also false for a NaN sum. With only corner 0 sheared, a pixel at u = 10 on a 10-wide
    // quad gives that corner area 0.
    if (!(sum > 0))
        return false;
    for (double& weight : weights)
        weight /= sum;
    return true;
}

int ChooseFibreCorner(const std::array<double, 4>& weights, int shearedCount, int draw)
{
    // The weights add up to 1, so a corner is chosen when r is below 1: draws 0 to 64 with one
    // sheared corner, 0 to 94 with four. Example: draw 30 with two sheared gives r = 0.3 / 0.75 =
    // 0.4, and weights 0.7, 0, 0.3, 0 choose corner 0.
    const double r = draw * 0.01 / (0.55 + 0.1 * shearedCount);
    double running = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        running += weights[k];
        if (running > r)
            return static_cast<int>(k);
    }
    return -1;
}

// The cell's cut yarns are drawn among those it has, so the draw always ends:
// a stitch can be marked sheared and then lose its only cut yarn to a later,
// uncut underlap of the same bar.
const Yarn* PickCutYarn(const ShearCell& cell)
{
    const auto count = static_cast<int>(std::count_if(cell.CutYarns.begin(), cell.CutYarns.end(),
                                                      [](const Yarn* y) { return y != nullptr; }));
    if (count == 0)
        return nullptr;
    // pick counts down over the non-null slots, so the yarn returned is the pick-th one present in
    // bar order.
    int pick = ProgramRandom::Below(count);
    for (const Yarn* yarn : cell.CutYarns)
        if (yarn != nullptr && pick-- == 0)
            return yarn;
    return nullptr;
}

RenderResult RenderShearing(const TreatmentData& treatment, const Tricot& grid, TDravinaBitmap& picture,
                            std::int32_t width, std::int32_t height, IProgressReport* progress)
{
    return RenderThroughCells<ShearCell>(
        grid, width, height, false, picture, progress, [&](CellBlock<ShearCell>& cells, TileEffect& tile) {
            MarkShearing(cells, grid, treatment);
            cells.CompleteQuads(grid, width, height);
            cells.ForEachQuadPixel(
                tile, true, progress,
                [&](std::int32_t i, std::int32_t j, const ShearCell& cell, std::int32_t x, std::int32_t y,
                    std::int32_t column, std::int32_t row) {
                    // Corner order matches FibreWeights: this cell, then the next wale, the next
                    // course, and the next wale and course.
                    const std::array<const ShearCell*, 4> corners = {&cells.At(i, j), &cells.At(i + 1, j),
                                                                     &cells.At(i, j + 1), &cells.At(i + 1, j + 1)};
                    std::array<bool, 4> sheared{};
                    int shearedCount = 0;
                    for (std::size_t k = 0; k < 4; ++k) {
                        sheared[k] = corners[k]->IsSheared != 0;
                        shearedCount += sheared[k] ? 1 : 0;
                    }
                    double u = 0, v = 0;
                    std::array<double, 4> weights{};
                    // A pixel that no sheared corner reaches keeps its colour.
                    if (shearedCount == 0)
                        return;
                    cell.LocalPosition(x, y, u, v);
                    if (!FibreWeights(sheared, u, v, cell.WaleSpacing, cell.CourseSpacing, weights))
                        return;
                    const int corner = ChooseFibreCorner(weights, shearedCount, ProgramRandom::Below(100));
                    if (corner < 0)
                        return;
                    const Yarn* yarn = PickCutYarn(*corners[static_cast<std::size_t>(corner)]);
                    if (yarn == nullptr)
                        return;
                    const RGBQUAD colour = TColorToRGB(static_cast<TColor>(yarn->Colour));
                    // One offset from -32 to 31 shifts all three channels alike, each kept within
                    // 0 to 255, so 20 shifted by -32 becomes 0.
                    const int offset = ProgramRandom::Below(64) - 32;
                    const auto shifted = [offset](std::uint8_t byte) {
                        return static_cast<std::uint8_t>(std::clamp(byte + offset, 0, 255));
                    };
                    tile.Paint(column, row, shifted(colour.rgbBlue), shifted(colour.rgbGreen), shifted(colour.rgbRed));
                });
        });
}
