/*
 * Builds a yarn's 100-row picture from its record and geometry. A wrapper ensures the caller's
 * record, view and picture change only on success. Build checks the diameter, the width and a byte
 * budget, then has YarnImageMaker fill the ply strips, compose them into one yarn strip, centre
 * that strip in the picture and add hair. The three public entry points differ only in what they
 * do to the copies before Build: nothing, collecting the controls, or recomputing the geometry
 * from the loaded record.
 */
#include "yarn/YarnMake.h"

#include "pictures/DravinaBitmap.h"
#include "yarn/YarnImageMaker.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The most bytes the strips and the picture of one Make may take together.
constexpr std::int64_t kMakeBudget = std::int64_t(1) << 30;

std::unique_ptr<TDravinaBitmap> NewStrip(std::int32_t width, std::int32_t height)
{
    auto strip = std::make_unique<TDravinaBitmap>();
    // Height is at least 1, so a zero thickness still gets a valid strip. The pixels are created
    // uninitialised and set white just below.
    if (!strip->Create(width, std::max(height, 1), 24, nullptr, PixelFill::Uninitialised))
        return nullptr;
    // White, every byte: pixels a composition leaves alone stay background.
    ImageRecord& record = *strip->GetHandle();
    std::memset(record.pixels.get(), 255, static_cast<std::size_t>(record.byteSize()));
    return strip;
}

MakeOutcome Build(TYarnData& yarn, YarnView& view, std::int32_t hairDensity, std::int32_t hairLength,
                  std::unique_ptr<TDravinaBitmap>& picture)
{
    const PlyGeometry& g = view.Geometry;
    // Written as a negation so that a NaN diameter also counts as too fine.
    if (!(view.DiameterPx >= kThinnestDiameterPx))
        return MakeOutcome::TooFine;
    const std::int32_t W = g.Length;
    if (W < 1 || W > kWidestYarnPicture)
        return MakeOutcome::TooWide;
    const std::int32_t n = static_cast<std::int32_t>(std::min<std::size_t>(yarn.Plies.size(), kMaxPlies));
    // A record with no plies has nothing to draw and is reported with the out-of-memory outcome.
    if (n < 1)
        return MakeOutcome::OutOfMemory;
    const std::int32_t T = std::max(g.Thickness[0], 1);
    // Counts the rows of all strips at once: twice the yarn thickness, the 100-row picture and
    // each ply's thickness. Example: T = 20, two plies of 12 and W = 1000 give 164 rows, or
    // 492,000 bytes at 3 bytes a pixel.
    std::int64_t rows = std::int64_t{T} * 2 + 100;
    for (std::int32_t i = 1; i <= n; ++i)
        rows += g.Thickness[static_cast<std::size_t>(i)];
    if (rows * W * 3 > kMakeBudget)
        return MakeOutcome::OutOfMemory;

    yarn.PictureWidth = W;
    yarn.PictureHeight = 100;
    YarnImageMaker maker(yarn, view, hairDensity, hairLength);
    std::unique_ptr<TDravinaBitmap> yarnStrip;
    // A single ply is drawn straight into a yarn-thick strip, with the twist stripes on it.
    if (n == 1) {
        yarnStrip = NewStrip(W, T);
        if (!yarnStrip)
            return MakeOutcome::OutOfMemory;
        maker.FillPly(*yarnStrip, 0);
        maker.DrawTwist(*yarnStrip, 0);
    } else {
        // Zero twists per inch means the plies lie side by side. Their strips then get band
        // heights and twist stripes of their own before composing.
        const bool parallel = yarn.GetTPI() == 0;
        std::vector<std::int32_t> heights;
        for (std::int32_t i = 1; i <= n; ++i)
            heights.push_back(g.Thickness[static_cast<std::size_t>(i)]);
        if (parallel)
            heights = BandHeights(T, heights);
        std::vector<std::unique_ptr<TDravinaBitmap>> strips;
        std::vector<TDravinaBitmap*> plyStrips;
        for (std::int32_t p = 0; p < n; ++p) {
            // `strips` owns the ply strips until the function returns; `plyStrips` hands the same
            // pointers to ComposePlies.
            strips.push_back(NewStrip(W, heights[static_cast<std::size_t>(p)]));
            if (!strips.back())
                return MakeOutcome::OutOfMemory;
            plyStrips.push_back(strips.back().get());
            maker.FillPly(*strips.back(), p);
            if (parallel)
                maker.DrawTwist(*strips.back(), p);
        }
        yarnStrip = NewStrip(W, T);
        if (!yarnStrip)
            return MakeOutcome::OutOfMemory;
        maker.ComposePlies(*yarnStrip, plyStrips);
    }
    auto made = NewStrip(W, 100);
    if (!made)
        return MakeOutcome::OutOfMemory;
    maker.PlaceYarnStrip(*made, *yarnStrip);
    // Freed before the hair is drawn, since the picture now holds the yarn rows.
    yarnStrip.reset();
    if (yarn.Hair)
        maker.DrawHair(*made);
    // Example: a thickness of 30 gives rows 35 to 65.
    view.YarnTop = (100 - yarn.Thickness) / 2;
    view.YarnBottom = view.YarnTop + yarn.Thickness;
    picture = std::move(made);
    return MakeOutcome::Made;
}

// Runs `make` on copies and keeps them only when it succeeds.
template <class Make>
MakeOutcome Committed(TYarnData& yarn, YarnView& view, std::unique_ptr<TDravinaBitmap>& picture, Make make)
{
    try {
        TYarnData newYarn = yarn;
        YarnView newView = view;
        std::unique_ptr<TDravinaBitmap> newPicture;
        const MakeOutcome outcome = make(newYarn, newView, newPicture);
        if (outcome != MakeOutcome::Made)
            return outcome;
        // The copies are moved back only after Made, so a build that fails leaves the caller's
        // record, view and picture as they were.
        yarn = std::move(newYarn);
        view = newView;
        picture = std::move(newPicture);
        return outcome;
    } catch (const std::bad_alloc&) {
        // An allocation that throws anywhere in the build also reports OutOfMemory, with the
        // caller's values untouched.
        return MakeOutcome::OutOfMemory;
    }
}

} // namespace

MakeOutcome MakeYarnImage(TYarnData& yarn, YarnView& view, std::int32_t hairDensity, std::int32_t hairLength,
                          std::unique_ptr<TDravinaBitmap>& picture)
{
    return Committed(yarn, view, picture, [&](TYarnData& y, YarnView& v, std::unique_ptr<TDravinaBitmap>& p) {
        return Build(y, v, hairDensity, hairLength, p);
    });
}

MakeOutcome MakeYarn(TYarnData& yarn, const YarnControls& controls, YarnView& view,
                     std::unique_ptr<TDravinaBitmap>& picture)
{
    return Committed(yarn, view, picture, [&](TYarnData& y, YarnView& v, std::unique_ptr<TDravinaBitmap>& p) {
        CollectYarnData(y, controls, v);
        return Build(y, v, controls.HairDensity, controls.HairLength, p);
    });
}

MakeOutcome RemakeLoadedYarn(TYarnData& yarn, YarnView& view, std::unique_ptr<TDravinaBitmap>& picture)
{
    return Committed(yarn, view, picture, [&](TYarnData& y, YarnView& v, std::unique_ptr<TDravinaBitmap>& p) {
        // The geometry takes its length from the record before the ply geometry is computed from
        // the file's counts.
        v.Geometry.Length = y.Length;
        ComputePlyGeometry(y, PlyCountValues(y), y.CountUnit, v);
        return Build(y, v, y.HairDensity, y.HairLength, p);
    });
}
