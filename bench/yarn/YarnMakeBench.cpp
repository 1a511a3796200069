// Make of three yarns, per pixel of the picture, beside a plain white fill
// of a picture of the same size: the designer's default new yarn at 1 m, a
// four-ply melange yarn with hair at 1 m, and the thinnest yarn the count
// field allows (1 denier, 0.079 pixels thick, drawn 126 times enlarged) at
// the widest picture Make accepts.
//
// `yarn_make_bench --write-bmp FOLDER` also writes the three pictures as BMP
// files into FOLDER, to look at them.

#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/ImageFile.h"
#include "yarn/YarnMake.h"
#include "yarn/YarnSamples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

using yarnsamples::Unit;

TInfor Ply(std::uint8_t type, std::uint8_t unit, std::int32_t count, std::int32_t tpi,
           std::vector<std::uint32_t> colours, std::vector<std::int16_t> values = {})
{
    TInfor ply = yarnsamples::Ply(type, std::move(colours), std::move(values));
    ply.CountUnit = Unit(unit);
    ply.Count = count;
    ply.SetTwistTPI(tpi);
    return ply;
}

// The designer as it starts: one black ply of 5 tex at 5 TPI, 5 TPI S, 100 cm.
YarnControls DefaultYarn()
{
    YarnControls c;
    c.PlyInfor = {TInfor()};
    c.PlyCountValue = {5};
    c.Twist = 5;
    c.Count = 5;
    c.Length = 100;
    c.LengthUnit = 2;
    return c;
}

// Four plies of 75 denier at 12 TPI (three melange, one rainbow), plied Z at 5 TPI into 300 denier, with hair.
YarnControls MelangeWithHair()
{
    YarnControls c;
    c.PlyInfor = {Ply(1, 0x01, 75, 12, {0x1E3CB4, 0xDCDCF0}, {60, 40}),
                  Ply(1, 0x01, 75, 12, {0xB41E1E, 0xF0C8C8, 0x501010}, {50, 30, 20}),
                  Ply(2, 0x01, 75, 12, {0x1EA01E, 0xF0DC28, 0xF08C14}, {40, 30, 30}),
                  Ply(1, 0x01, 75, 12, {0x282828, 0xC8C8C8}, {50, 50})};
    c.PlyCountValue = {75, 75, 75, 75};
    c.CountUnit = Unit(0x01);
    c.TwistDirection = kTwistZ;
    c.Twist = 5;
    c.Count = 300;
    c.Length = 100;
    c.LengthUnit = 2;
    c.Hair = true;
    c.HairDensity = 40;
    c.HairLength = 60;
    return c;
}

// 1 denier, a rainbow ply at 8 TPI, 19.76 inches: 3161 x 126.44 = 399,669 pixels.
YarnControls ThinnestWidest()
{
    YarnControls c;
    c.PlyInfor = {Ply(2, 0x01, 1, 8, {0xC81E1E, 0x1E1EC8, 0x1EB41E, 0xE6C81E}, {12, 8, 10, 6})};
    c.PlyCountValue = {1};
    c.CountUnit = Unit(0x01);
    c.Twist = 8;
    c.Count = 1;
    c.Length = 19.76;
    c.LengthUnit = 1;
    return c;
}

void Make(benchmark::State& state, YarnControls (*controls)())
{
    const YarnControls c = controls();
    std::int64_t pixels = 0;
    for (auto _ : state) {
        ProgramRandom::Seed(1);
        TYarnData yarn;
        YarnView view;
        std::unique_ptr<TDravinaBitmap> picture;
        if (MakeYarn(yarn, c, view, picture) != MakeOutcome::Made) {
            state.SkipWithError("Make refused the yarn");
            return;
        }
        pixels = std::int64_t{picture->Width} * picture->Height;
        benchmark::DoNotOptimize(picture->GetHandle()->pixels.get());
    }
    state.counters["width"] = static_cast<double>(pixels / 100);
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(pixels),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same picture created and filled white row by row, for scale.
void PlainFill(benchmark::State& state, YarnControls (*controls)())
{
    TYarnData yarn;
    YarnView view;
    std::unique_ptr<TDravinaBitmap> made;
    MakeYarn(yarn, controls(), view, made);
    const std::int32_t width = made ? made->Width : 1;
    made.reset();
    for (auto _ : state) {
        TDravinaBitmap picture;
        picture.Create(width, 100, 24);
        for (std::int32_t y = 0; y < 100; ++y) {
            std::uint8_t* row = picture.GetHandle()->row(y);
            std::fill(row, row + 3 * std::int64_t{width}, std::uint8_t{255});
        }
        benchmark::DoNotOptimize(picture.GetHandle()->pixels.get());
    }
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(width) * 100,
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(Make, DefaultYarn1m, DefaultYarn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainFill, DefaultYarn1m, DefaultYarn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Make, FourPlyMelangeWithHair1m, MelangeWithHair)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainFill, FourPlyMelangeWithHair1m, MelangeWithHair)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Make, ThinnestWidest, ThinnestWidest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainFill, ThinnestWidest, ThinnestWidest)->Unit(benchmark::kMillisecond);

void WriteBitmaps(const std::string& folder)
{
    const struct {
        const char* name;
        YarnControls (*controls)();
    } yarns[] = {{"default-1m", DefaultYarn}, {"melange-hair-1m", MelangeWithHair}, {"thinnest-widest", ThinnestWidest}};
    for (const auto& y : yarns) {
        ProgramRandom::Seed(1);
        TYarnData yarn;
        YarnView view;
        std::unique_ptr<TDravinaBitmap> picture;
        if (MakeYarn(yarn, y.controls(), view, picture) == MakeOutcome::Made)
            picture->SaveToFile(folder + "/" + y.name + ".bmp", imagefile::kBitmap);
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--write-bmp") == 0) {
            WriteBitmaps(argv[i + 1]);
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
