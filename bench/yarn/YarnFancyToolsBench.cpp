// The fancy repeat window's heavy paths on a 1 m yarn's repeat (6,300
// pixels at scale 1, 100 rows): one pen stroke across the view at its
// largest zoom (8:1, an 800-pixel view shows 100 picture columns), and one
// step of a moving selection (the layer restored from its backup, the piece
// stamped again); and the real-size print picture of that yarn at 600 dpi,
// clipped to an A4 page's printable width. Each beside a plain copy of the
// same picture in the same run.

#include "pictures/DravinaBitmap.h"
#include "yarn/YarnDesignViews.h"
#include "yarn/YarnFancyTools.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr std::int32_t kRepeat = 6300;  // 1 m = 39.37 in x 160 pixels per inch

std::unique_ptr<TDravinaBitmap> White(std::int32_t w, std::int32_t h, int bits)
{
    auto p = std::make_unique<TDravinaBitmap>();
    p->Create(w, h, bits);
    ImageRecord& r = *p->GetHandle();
    std::memset(r.pixels.get(), 255, static_cast<std::size_t>(r.byteSize()));
    return p;
}

void BM_PenStroke(benchmark::State& state)
{
    auto fancy = White(kRepeat, 100, 24);
    auto mask = White(kRepeat, 100, 1);
    auto yarn = White(kRepeat, 100, 24);
    const yarnview::YarnLayers layers{yarn.get(), fancy.get(), mask.get()};
    yarnview::PenSpec pen;
    pen.Before = 2.5;
    pen.After = 2.5;
    pen.Color = 0x3366CC;
    for (auto _ : state) {
        // A stroke across the whole view: 100 columns, 60 rows down.
        TPoint last{3000, 20};
        benchmark::DoNotOptimize(yarnview::PenLine(layers, last, 3100, 80, pen));
    }
}
BENCHMARK(BM_PenStroke)->Unit(benchmark::kMicrosecond);

void BM_MoveSelectionStep(benchmark::State& state)
{
    auto fancy = White(kRepeat, 100, 24);
    auto mask = White(kRepeat, 100, 1);
    auto backup = White(kRepeat, 100, 24);
    auto maskBackup = White(kRepeat, 100, 1);
    auto piece = White(60, 40, 24);
    auto pieceMask = White(60, 40, 1);
    piece->FillRect(0x0000FF, {0, 0, 60, 40});
    std::memset(pieceMask->GetHandle()->pixels.get(), 0, static_cast<std::size_t>(pieceMask->GetHandle()->byteSize()));
    std::int32_t x = 0;
    for (auto _ : state) {
        fancy->Assign(backup.get());
        mask->Assign(maskBackup.get());
        yarntools::StampPiece(*fancy, *mask, *piece, *pieceMask, x, 30);
        x = (x + 7) % (kRepeat - 60);
    }
}
BENCHMARK(BM_MoveSelectionStep)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyOfTheRepeat(benchmark::State& state)
{
    auto fancy = White(kRepeat, 100, 24);
    auto backup = White(kRepeat, 100, 24);
    for (auto _ : state)
        fancy->Assign(backup.get());
}
BENCHMARK(BM_PlainCopyOfTheRepeat)->Unit(benchmark::kMicrosecond);

// 600 dpi: 3.75 print pixels per yarn pixel; A4's printable width 4,800.
void BM_PrintPicture600(benchmark::State& state)
{
    auto yarn = White(kRepeat, 100, 24);
    auto fancy = White(kRepeat, 100, 24);
    auto mask = White(kRepeat, 100, 1);
    const TPoint size = yarntools::PrintPictureSize(kRepeat, 1, 600, 600, 4800, 6600);
    TDravinaBitmap print;
    print.Create(size.x, size.y, 24);
    for (auto _ : state)
        yarntools::ComposePrintPicture(print, *yarn, *fancy, *mask, 3.75, 3.75);
}
BENCHMARK(BM_PrintPicture600)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyOfThePrintPicture(benchmark::State& state)
{
    const TPoint size = yarntools::PrintPictureSize(kRepeat, 1, 600, 600, 4800, 6600);
    auto a = White(size.x, size.y, 24);
    auto b = White(size.x, size.y, 24);
    for (auto _ : state)
        a->Assign(b.get());
}
BENCHMARK(BM_PlainCopyOfThePrintPicture)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
