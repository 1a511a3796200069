#include "yarn/YarnImport.h"

#include "yarn/YanFile.h"
#include "yarn/YarnColorChange.h"
#include "yarn/YarnMake.h"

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

std::unique_ptr<TDravinaBitmap> ComposeYarnListPicture(const TYarnData& designed)
{
    auto picture = std::make_unique<TDravinaBitmap>();
    if (designed.Dyed) {
        // A dyed yarn keeps its whole picture in the file.
        const std::int32_t width = designed.PictureWidth;
        if (width <= 0 || static_cast<std::int64_t>(designed.Picture.size()) != std::int64_t(width) * 300)
            return nullptr;
        if (!picture->Create(width, kYarnPictureRows, 24))
            return nullptr;
        picture->PutRectRows(designed.Picture.data(), std::int64_t(width) * 3, TRect{0, 0, width, kYarnPictureRows});
        return picture;
    }
    TYarnData copy = designed;
    YarnView view;
    std::unique_ptr<TDravinaBitmap> made;
    if (RemakeLoadedYarn(copy, view, made) != MakeOutcome::Made || !made)
        return nullptr;
    // The painted pixels of the fancy layer (stored non-zero) lie over the yarn.
    const std::int32_t width = made->Width;
    if (designed.Fancy == 1 && static_cast<std::int64_t>(designed.FancyPicture.size()) == std::int64_t(width) * 300) {
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * 300);
        const TRect all{0, 0, width, kYarnPictureRows};
        made->GetRectRows(rows.data(), std::int64_t(width) * 3, all);
        for (std::size_t i = 0; i + 3 <= rows.size(); i += 3) {
            const std::uint8_t* f = &designed.FancyPicture[i];
            if (f[0] || f[1] || f[2]) {
                rows[i] = f[0];
                rows[i + 1] = f[1];
                rows[i + 2] = f[2];
            }
        }
        made->PutRectRows(rows.data(), std::int64_t(width) * 3, all);
    }
    return made;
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
