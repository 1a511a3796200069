// The user colour library's heavy paths: printing a library of 10,000
// entries at each size onto the picture printer (one page picture held at a
// time), beside a plain white fill of as many page pictures; and the nearest
// colour search over a tree of 200 libraries of 350 entries, beside reading
// the same files' bytes. A page must print in under 0.5 s and the search
// over the tree end in under 2 s; the printing within 5 times the plain
// fill at every size.

#include "colour/UserColorPrint.h"
#include "colour/UserColorSearch.h"
#include "colour/ColourPrint.h"
#include "pictures/BoxGlyphs.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/PicturePrinter.h"
#include "platform/sys/FileSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr PrinterPage kA4{2330, 3358, 300, 300};

std::vector<TUserColorEntry> Entries(int count)
{
    std::vector<TUserColorEntry> entries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries[static_cast<std::size_t>(i)].Name = "c" + std::to_string(i);
        entries[static_cast<std::size_t>(i)].Color = {std::uint8_t(i), std::uint8_t(i * 3), std::uint8_t(i * 7), 0};
    }
    return entries;
}

void BM_UserLibraryPrinted(benchmark::State& state)
{
    testpictures::ScopedBoxGlyphs glyphs;
    PicturePrinter printer(kA4, {"Picture printer"}, false);
    SetPrinter(&printer);
    const auto entries = Entries(10000);
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrintUserLibrary(entries, "/bench/lib.ucl", size, 1, 0));
        printer.Clear();
    }
    SetPrinter(nullptr);
    state.counters["pages"] = UserLibraryPageCount(10000, size);
}
BENCHMARK(BM_UserLibraryPrinted)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UserLibraryPlainFill(benchmark::State& state)
{
    std::int32_t w = 0, h = 0;
    SheetSize(kA4, kSheetDpi, w, h);
    const int pages = UserLibraryPageCount(10000, static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int i = 0; i < pages; ++i) {
            TDravinaBitmap sheet;
            sheet.Create(w, h, 24);
            FillBitmapRows(sheet, 255, 255, 255, {0, 0, w, h});
            benchmark::DoNotOptimize(sheet.GetPixel(0, 0));
        }
}
BENCHMARK(BM_UserLibraryPlainFill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The swatches of every page alone, on white pages: filled in place (as the
// pages are filled), and, for comparison, the way the pages were filled
// before: each row of a swatch copied out of the page whole, filled and
// copied back.
void RowBufferFill(TDravinaBitmap& bitmap, std::uint32_t color, const TRect& r)
{
    bitmap.BeginRowAccess();
    for (std::int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, bitmap.Height); ++y) {
        std::uint8_t* row = bitmap.GetRow(y);
        FillRGBRun(row + std::int64_t(std::max(r.Left, 0)) * 3, color, std::min(r.Right, bitmap.Width) - std::max(r.Left, 0));
        bitmap.PutRow(y);
    }
    bitmap.EndRowAccess();
}

void SwatchPages(benchmark::State& state, bool inPlace)
{
    std::int32_t w = 0, h = 0;
    SheetSize(kA4, kSheetDpi, w, h);
    const int size = static_cast<int>(state.range(0));
    const UserLibraryLayout g = UserLibraryLayoutOf(size);
    const auto entries = Entries(10000);
    const int pages = UserLibraryPageCount(10000, size);
    for (auto _ : state)
        for (int k = 0; k < pages; ++k) {
            TDravinaBitmap sheet;
            sheet.Create(w, h, 24);
            FillBitmapRows(sheet, 255, 255, 255, {0, 0, w, h});
            for (int i = 0; i < g.perPage && k * g.perPage + i < 10000; ++i) {
                const RGBQUAD& c = entries[static_cast<std::size_t>(k * g.perPage + i)].Color;
                const TRect r = g.Swatch(i % g.columns, i / g.columns);
                if (inPlace)
                    FillBitmapRows(sheet, c.rgbRed, c.rgbGreen, c.rgbBlue, r);
                else
                    RowBufferFill(sheet, c.rgbRed | std::uint32_t(c.rgbGreen) << 8 | std::uint32_t(c.rgbBlue) << 16, r);
            }
            benchmark::DoNotOptimize(sheet.GetPixel(0, 0));
        }
}
void BM_UserLibrarySwatchesInPlace(benchmark::State& state) { SwatchPages(state, true); }
void BM_UserLibrarySwatchesRowBuffer(benchmark::State& state) { SwatchPages(state, false); }
BENCHMARK(BM_UserLibrarySwatchesInPlace)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UserLibrarySwatchesRowBuffer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// 200 libraries of 350 entries in 20 folders of 10.
struct LibraryTree {
    LibraryTree()
    {
        root = std::filesystem::temp_directory_path().string() + "/ucl-bench-" + std::to_string(::getpid());
        const auto entries = Entries(350);
        for (int f = 0; f < 20; ++f)
            for (int l = 0; l < 10; ++l) {
                const std::string folder = root + "/f" + std::to_string(f);
                std::filesystem::create_directories(folder);
                TUserColorLibrary lib;
                lib.Entries = entries;
                lib.WriteLibrary(folder + "/lib" + std::to_string(l) + ".ucl", {});
            }
    }
    ~LibraryTree() { std::filesystem::remove_all(root); }
    std::string root;
};

void BM_NearestOverTree(benchmark::State& state)
{
    static LibraryTree tree;
    for (auto _ : state) {
        TUserColorHit hit;
        benchmark::DoNotOptimize(FindNearestUserColor(0x123456, tree.root, true, hit));
    }
}
BENCHMARK(BM_NearestOverTree)->Unit(benchmark::kMillisecond);

void BM_ReadTreeBytes(benchmark::State& state)
{
    static LibraryTree tree;
    for (auto _ : state)
        for (const std::string& path : UserColorLibrariesInTree(tree.root)) {
            std::string bytes;
            benchmark::DoNotOptimize(platform::ReadWholeFile(path, bytes));
        }
}
BENCHMARK(BM_ReadTreeBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
