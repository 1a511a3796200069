// The repaints of the colour controls that follow the mouse: the HLS picker
// rebuilds both of its pictures pixel by pixel on every move of a hue drag
// (it must stay well under a 16 ms frame), and the palette grid repaints
// after a scroll. Each sits beside a plain fill of the same area, the floor
// of any repaint on this machine. Then the printer colour window's grid of
// a hue page (36 numbers by 15 steps, each cell a chip and its label fitted
// to the cell) repainted, beside a plain fill of its cells.

#include "colour/DIB256Palette.h"
#include "colour/VHLS.h"
#include "colour/forms/ColorLibraryForm.h"
#include "pictures/DravinaBitmap.h"
#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>

namespace {

// A 24-bit screen with its drawing context out.
struct Screen {
    Screen(std::int32_t w, std::int32_t h)
    {
        picture.Create(w, h, 24);
        dc = picture.GetDC();
    }
    ~Screen() { picture.ReleaseDC(dc); }
    TDravinaBitmap picture;
    DrawContext* dc = nullptr;
};

// The picker as the colour windows size it (300 x 200, disc and triangle side
// by side), and in the ring layout.
void BM_HlsHueDragStep(benchmark::State& state)
{
    const auto kind = static_cast<TKindHLS>(state.range(0));
    TVHLS hls;
    hls.SetHLSKind(kind);
    Screen screen(hls.Width, hls.Height);
    hls.SetPaintContext(screen.dc);
    hls.Paint();
    TShiftState left;
    left.Left = true;
    int step = 0;
    for (auto _ : state) {
        // One move of the drag around the disc (or the ring), then its repaint.
        const int x = kind == Union ? 2 + 98 : 62 + 40 * ((step & 1) ? 1 : -1);
        const int y = kind == Union ? 2 + 98 - (step % 3) : 62 - 20 + step % 5;
        if (kind == Union && step == 0)
            hls.MouseDown(mbLeft, left, x, y);
        hls.MouseMove(left, x, y);
        hls.Paint();
        ++step;
    }
}
BENCHMARK(BM_HlsHueDragStep)->Arg(HSeparation)->Arg(Union)->Unit(benchmark::kMillisecond);

void BM_GridAfterScroll(benchmark::State& state)
{
    TPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetNormal(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), 90);
    TDIB256Palette grid;
    grid.SetBounds(0, 0, 16 + 7 * 40, 4 * 40);
    grid.Resized();
    grid.SetNumXSquares(7);
    grid.SetNumYSquares(4);
    grid.SetPalette(&palette);
    Screen screen(grid.Width, grid.Height);
    grid.SetPaintContext(screen.dc);
    int position = 0;
    for (auto _ : state) {
        grid.SBScroll(position);
        grid.Paint();
        position = (position + 1) % (grid.ScrollBar().Max + 1);
    }
}
BENCHMARK(BM_GridAfterScroll)->Unit(benchmark::kMicrosecond);

// A plain fill of the same area: the HLS picker's 300 x 200 and the grid's 296 x 160.
void BM_PlainFill(benchmark::State& state)
{
    const auto w = static_cast<std::int32_t>(state.range(0));
    const auto h = static_cast<std::int32_t>(state.range(1));
    Screen screen(w, h);
    TColor colour = 0x102030;
    for (auto _ : state) {
        screen.dc->fillRect({0, 0, w, h}, {BrushStyle::Solid, colour, nullptr});
        colour ^= 0x00FFFF;
    }
}
BENCHMARK(BM_PlainFill)->Args({300, 200})->Args({296, 160})->Unit(benchmark::kMicrosecond);

// The printer colour window showing hue page 1, its grid painted and taken
// as a picture; the floor fills the grid's area once.
void BM_PrinterColourWindowRepaint(benchmark::State& state)
{
    TColorLibraryForm* window = platform::CreateForm<TColorLibraryForm>();
    window->showForm();
    window->SetLibraryKind(1);
    window->ShowPrinterPage(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(window->StringGrid.grabBgr());
    state.counters["width"] = window->StringGrid.width();
    state.counters["height"] = window->StringGrid.height();
    platform::Form::Free(window);
}
BENCHMARK(BM_PrinterColourWindowRepaint)->Unit(benchmark::kMillisecond);

void BM_PrinterColourWindowFloor(benchmark::State& state)
{
    TColorLibraryForm* window = platform::CreateForm<TColorLibraryForm>();
    window->showForm();
    window->SetLibraryKind(1);
    Screen screen(window->StringGrid.width(), window->StringGrid.height());
    platform::Form::Free(window);
    TColor colour = 0x102030;
    for (auto _ : state) {
        screen.dc->fillRect({0, 0, screen.picture.Width, screen.picture.Height}, {BrushStyle::Solid, colour, nullptr});
        colour ^= 0x00FFFF;
    }
}
BENCHMARK(BM_PrinterColourWindowFloor)->Unit(benchmark::kMillisecond);

} // namespace
