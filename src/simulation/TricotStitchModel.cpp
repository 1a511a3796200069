/*
 * Adapts Tricot to the StitchModel interface. Each call forwards to the grid with no progress
 * report and the default worker count. Wale and course indices wrap through GetCell, while CellX
 * and CellY keep the unwrapped indices, so points beyond the repeat come shifted by whole repeats.
 */
#include "simulation/TricotStitchModel.h"

void TricotStitchModel::PlaceYarns(KivLayer& layer, const BarFlags& showRunin)
{
    grid_.PlaceYarns(layer, showRunin, nullptr);
}

void TricotStitchModel::Optimize(std::uint8_t optimise, std::int32_t effect, const BarFlags& noTension)
{
    grid_.Optimize(optimise, effect, noTension, nullptr);
}

bool TricotStitchModel::HasStitch(int wale, int course) const
{
    return grid_.GetCell(wale, course).Stitch != 0;
}

double TricotStitchModel::LoopShade(int wale, int course) const
{
    return grid_.GetCell(wale, course).Shade;
}

void TricotStitchModel::SetLoopVector(int wale, int course, double x, double y)
{
    Octopus& cell = grid_.GetCell(wale, course);
    cell.LoopX = x;
    cell.LoopY = y;
}

double TricotStitchModel::CellX(int wale, int course) const
{
    // Example: with 10 wales at spacing 2, wale -1 gives the last cell's X minus 20.
    return grid_.CellX(grid_.GetCell(wale, course), wale, course);
}

double TricotStitchModel::CellY(int wale, int course) const
{
    return grid_.CellY(grid_.GetCell(wale, course), wale, course);
}

std::int32_t TricotStitchModel::StitchLength(int wale, int course, int bar, std::int32_t formula)
{
    return grid_.StitchLength(grid_.GetCell(wale, course), wale, course, bar, formula);
}

std::unique_ptr<StitchModel> MakeTricotStitchModel(std::int32_t wales, std::int32_t courses, double waleSpacing,
                                                   double courseSpacing)
{
    // Checked first because the Tricot constructor throws on this size; here the caller gets null
    // instead.
    if (!Tricot::IsUsableSize(wales, courses))
        return nullptr;
    return std::make_unique<TricotStitchModel>(wales, courses, waleSpacing, courseSpacing);
}
