// The yarn designer's overview: composing it from the yarn, the fancy layer
// and its mask, and the refresh after one pen stroke (the stroke painted,
// then the overview composed again), beside a plain copy of the same
// overview picture in the same run; the refresh composes again only the
// columns the stroke touched. Two sizes: the designer's default yarn
// made at 1 m, and the widest picture Make accepts, at scale 1.

#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "yarn/YarnDesignViews.h"
#include "yarn/YarnMake.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

struct Views {
    std::unique_ptr<TDravinaBitmap> yarn, fancy, mask, overview, copy;
    double scale = 1, diameter = 10;
    yarnview::YarnLayers layers() const { return {yarn.get(), fancy.get(), mask.get()}; }
};

std::unique_ptr<TDravinaBitmap> White(std::int32_t w, int bits)
{
    auto p = std::make_unique<TDravinaBitmap>();
    p->Create(w, 100, bits, nullptr, PixelFill::Uninitialised);
    ImageRecord& r = *p->GetHandle();
    std::memset(r.pixels.get(), 255, static_cast<std::size_t>(r.byteSize()));
    return p;
}

void Finish(Views& v)
{
    const std::int32_t w = v.yarn->Width;
    v.fancy = White(w, 24);
    v.mask = White(w, 1);
    const auto ow = std::max<std::int32_t>(static_cast<std::int32_t>(w / v.scale), yarnview::kOverviewWidth);
    v.overview = White(ow, 24);
    v.copy = White(ow, 24);
}

// The designer as it starts (one black ply of 5 tex, 5 TPI), 100 cm.
Views& DefaultYarn()
{
    static Views v = [] {
        Views made;
        ProgramRandom::Seed(1);
        YarnControls c;
        c.PlyInfor = {TInfor()};
        c.PlyCountValue = {5};
        c.Twist = 5;
        c.Count = 5;
        c.Length = 100;
        c.LengthUnit = 2;
        TYarnData yarn;
        YarnView view;
        MakeYarn(yarn, c, view, made.yarn);
        made.scale = view.PictureScale;
        made.diameter = view.DiameterPx;
        Finish(made);
        return made;
    }();
    return v;
}

Views& WidestYarn()
{
    static Views v = [] {
        Views made;
        made.yarn = White(kWidestYarnPicture, 24);
        made.yarn->FillRect(0x808080, {0, 45, kWidestYarnPicture, 55});
        Finish(made);
        return made;
    }();
    return v;
}

Views& Pick(const benchmark::State& state) { return state.range(0) == 0 ? DefaultYarn() : WidestYarn(); }

void BM_ComposeOverview(benchmark::State& state)
{
    Views& v = Pick(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(yarnview::ComposeOverview(*v.overview, v.layers(), v.scale, v.diameter));
}

void BM_StrokeRefresh(benchmark::State& state)
{
    Views& v = Pick(state);
    yarnview::PenSpec pen;
    pen.Color = 0x0000FF;
    for (auto _ : state) {
        TPoint last{10, 30};
        const TRect area = yarnview::PenLine(v.layers(), last, 60, 70, pen);
        benchmark::DoNotOptimize(yarnview::ComposeOverviewArea(*v.overview, v.layers(), v.scale, v.diameter, area));
    }
}

void BM_PlainCopy(benchmark::State& state)
{
    Views& v = Pick(state);
    for (auto _ : state) {
        const ImageRecord& from = *v.overview->GetHandle();
        std::memcpy(v.copy->GetHandle()->pixels.get(), from.pixels.get(), static_cast<std::size_t>(from.byteSize()));
        benchmark::ClobberMemory();
    }
}

} // namespace

// Argument 0: the default yarn at 1 m; 1: the widest picture.
BENCHMARK(BM_ComposeOverview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
