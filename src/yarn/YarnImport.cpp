#include "yarn/YarnImport.h"

#include "yarn/YanFile.h"
#include "yarn/YarnColorChange.h"
#include "yarn/YarnDesignViews.h"
#include "yarn/YarnFancyTools.h"
#include "yarn/YarnFileSide.h"
#include "yarn/YarnMake.h"

#include <algorithm>
#include <cmath>
#include <vector>

double DyedYarnCount(double diameterMm)
{
    // thickness = 2 sqrt(c K') with K' = (3 ln 20 + 2) / 3 899 880 and
    // thickness = 0.1 d  =>  c = (0.05 d)^2 / K' = K (0.05 d)^2,
    // K = 3 899 880 / (3 ln 20 + 2), worked in extended precision.
    const long double k = 3899879.9999999995L / (3.0L * std::log(20.0L) + 2.0L);
    return static_cast<double>(k * std::pow(0.05 * diameterMm, 2.0));
}

namespace {

// The colours of every ply in order, as the designer matches painting to them.
std::vector<std::uint32_t> PlyColors(const TYarnData& yarn)
{
    std::vector<std::uint32_t> colours;
    const std::size_t plies = std::min<std::size_t>(yarn.Plies.size(), yarn.PlyCount);
    for (std::size_t i = 0; i < plies && i < static_cast<std::size_t>(kMaxPlies); ++i) {
        const TInfor& ply = yarn.Plies[i];
        for (int k = 0; k < ply.ColorCount && k < kMaxPlyColors; ++k)
            colours.push_back(ply.Colors[static_cast<std::size_t>(k)] & 0xFFFFFF);
    }
    return colours;
}

bool WhitePicture(TDravinaBitmap& picture, std::int32_t width, int bits)
{
    if (!picture.Create(width, kYarnPictureRows, bits))
        return false;
    if (bits == 1)
        yarntools::ClearMask(picture);
    else
        picture.FillRect(0xFFFFFF, {0, 0, width, kYarnPictureRows});
    return true;
}

} // namespace

std::unique_ptr<TDravinaBitmap> ComposeYarnListPicture(const TYarnData& designed)
{
    // The picture the designer shows in its list after opening the file: the
    // yarn with its painting through the painting's mask.
    std::unique_ptr<TDravinaBitmap> yarn;
    TDravinaBitmap fancy, mask;
    double diameterPx = 0;
    if (designed.Dyed) {
        // A dyed yarn is all painting, over white.
        if (!DyedPictureFits(designed) || !PlaceDyedPicture(designed, fancy, mask))
            return nullptr;
        yarn = std::make_unique<TDravinaBitmap>();
        if (!WhitePicture(*yarn, fancy.Width, 24))
            return nullptr;
    } else {
        TYarnData copy = designed;
        YarnView view;
        if (RemakeLoadedYarn(copy, view, yarn) != MakeOutcome::Made || !yarn)
            return nullptr;
        diameterPx = view.DiameterPx;
        if (!WhitePicture(fancy, yarn->Width, 24) || !WhitePicture(mask, yarn->Width, 1))
            return nullptr;
        // Painting in the ply colours, as the designer restores it; a block
        // too short for the picture is left out.
        if (designed.Fancy == 1 && !designed.FancyPicture.empty())
            yarntools::RestoreFancyBlock(fancy, mask, designed.FancyPicture, yarn->Width, PlyColors(designed));
    }
    std::unique_ptr<TDravinaBitmap> list;
    if (!yarnview::ComposeListPicture(list, {yarn.get(), &fancy, &mask}, diameterPx))
        return nullptr;
    return list;
}

bool FillYarnFromDesign(Yarn& target, const TYarnData& designed, const TDravinaBitmap& picture,
                        const std::string& fileName)
{
    const std::int32_t width = picture.Width;
    if (width <= 0 || picture.Height < kYarnPictureRows)
        return false;
    // The new picture first: the yarn keeps its old one until this worked.
    std::vector<std::uint8_t> rows;
    try {
        rows.assign(static_cast<std::size_t>(width) * Yarn::kPictureBytesPerColumn, 0xFF);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!picture.GetRectRows(rows.data(), std::int64_t(width) * 3, TRect{0, 0, width, kYarnPictureRows}))
        return false;

    target.UnitPrice = 0.0;
    target.Ratio = 0.0;
    target.Refl = 0.3;
    target.Trans = 0.3;
    target.Material = designed.CountUnit.Indirect() ? 4 : 0;
    if (designed.Dyed)
        target.Material = 2;
    target.Lustre = 6;
    target.Filaments = 20;
    const bool solid = designed.PlyCount == 1 && !designed.Hair && !designed.Fancy && !designed.Dyed
                       && !designed.Plies.empty() && designed.Plies[0].YarnType == yarnfill::Normal;
    target.Solid = solid ? 1 : 0;
    target.Count = designed.Dyed ? DyedYarnCount(designed.DiameterMm) : double(designed.Count);
    target.Diameter = designed.DiameterMm;
    target.Resolution = static_cast<std::uint16_t>(designed.Resolution);
    target.CountUnit = designed.CountUnit;
    target.Name = fileName.substr(0, Yarn::kFixedTextLength);
    target.Code.clear();
    target.Maker.clear();
    target.DateText.clear();
    target.Designed = 1;
    target.Picture = std::move(rows);
    target.Colour = AverageYarnColor(target.Picture.data(), target.PictureSize());
    return true;
}
