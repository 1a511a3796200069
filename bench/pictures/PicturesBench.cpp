// The heavy paths of pictures on a 24-bit 4096 x 4096 picture (48 MiB): raster
// copies against memcpy of the same bytes, the 24-to-8-bit copy, row
// transfers, and whole-picture blocks raw and zlib-compressed against a bare
// zlib compress of the same buffer.

#include "pictures/CompressedBlock.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/Imaging.h"
#include "platform/sys/MemoryStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kSide = 4096;

// A picture like a rendered fabric: smooth colour changes with some grain.
void paint(TDravinaBitmap& b)
{
    // Seeded with 1, so every run paints the same picture. Each step is a linear congruential
    // update modulo 2^32, and the grain below is its top two bits, 0 to 3.
    std::uint32_t noise = 1;
    for (std::int32_t y = 0; y < b.Height; ++y) {
        std::uint8_t* row = b.GetHandle()->row(y);
        for (std::int32_t x = 0; x < b.Width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const std::uint8_t grain = static_cast<std::uint8_t>((noise >> 28) & 3);
            // Each channel wraps at 256. At x = 100, y = 0 with grain 2, the first byte is 6 + 2 =
            // 8, the second 0 + 2 = 2, and the third ((100 >> 5) * 3) = 9.
            row[x * 3] = static_cast<std::uint8_t>(((x >> 4) + grain) & 0xFF);
            row[x * 3 + 1] = static_cast<std::uint8_t>(((y >> 4) + grain) & 0xFF);
            row[x * 3 + 2] = static_cast<std::uint8_t>((((x + y) >> 5) * 3) & 0xFF);
        }
    }
}

TDravinaBitmap& source24()
{
    // One bitmap shared by every benchmark in this file. It is created and painted at the first
    // call, which each benchmark makes before its timed loop, so the painting is never timed.
    static TDravinaBitmap b;
    if (!b.GetHandle()) {
        b.Create(kSide, kSide, 24);
        paint(b);
    }
    return b;
}

std::int64_t pictureBytes()
{
    // Row stride times rows, so the memcpy and zlib baselines cover exactly the bytes the bitmap
    // holds, with whatever padding BytesPerRow includes.
    return source24().BytesPerRow() * kSide;
}

void setBytes(benchmark::State& state)
{
    // Every iteration counts as one whole 24-bit picture, including the 8-bit copy and the blocks,
    // so all the rates compare against the same source size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * pictureBytes());
}

void BM_Memcpy24(benchmark::State& state)
{
    TDravinaBitmap& src = source24();
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(pictureBytes()));
    for (auto _ : state) {
        // Reads the pixel buffer as one contiguous run of pictureBytes() bytes.
        std::memcpy(dst.data(), src.GetHandle()->pixels.get(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Memcpy24)->Unit(benchmark::kMillisecond);

void BM_RasterOpCopy24(benchmark::State& state)
{
    TDravinaBitmap& src = source24();
    TDravinaBitmap dst;
    dst.Create(kSide, kSide, 24);
    dst.RasterOp(0, 0, kSide, kSide, &src, 0, 0, SRCCOPY);  // first touch of the new pages, untimed
    for (auto _ : state) {
        dst.RasterOp(0, 0, kSide, kSide, &src, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_RasterOpCopy24)->Unit(benchmark::kMillisecond);

void BM_AssignCopy24(benchmark::State& state)
{
    TDravinaBitmap& src = source24();
    TDravinaBitmap dst;
    dst.Create(kSide, kSide, 24);
    dst.Assign(&src, SRCCOPY);  // first touch, untimed
    for (auto _ : state) {
        dst.Assign(&src, SRCCOPY);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_AssignCopy24)->Unit(benchmark::kMillisecond);

void BM_Copy24To8(benchmark::State& state)
{
    TDravinaBitmap& src = source24();
    std::array<RGBQUAD, 256> palette{};
    // 6 x 7 x 6 = 252, so entries 252 to 255 wrap: i = 252 gives 0, 42 % 7 = 0 and 0, which is
    // black again, like entry 0.
    for (int i = 0; i < 256; ++i)  // a 6 x 7 x 6 colour cube
        palette[std::size_t(i)] = {std::uint8_t((i % 6) * 51), std::uint8_t(((i / 6) % 7) * 42), std::uint8_t(((i / 42) % 6) * 51), 0};
    TDravinaBitmap dst;
    dst.Create(kSide, kSide, 8, palette.data());
    dst.Assign(&src, SRCCOPY);  // first touch, untimed
    for (auto _ : state) {
        dst.Assign(&src, SRCCOPY);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Copy24To8)->Unit(benchmark::kMillisecond);

void BM_RowTransfer24(benchmark::State& state)
{
    TDravinaBitmap& src = source24();
    TDravinaBitmap dst;
    dst.Create(kSide, kSide, 24);
    dst.Assign(&src, SRCCOPY);  // first touch, untimed
    for (auto _ : state) {
        // GetRow and PutRow are used only between BeginRowAccess and EndRowAccess on each bitmap.
        // PutRow(y) follows each memcpy so that row y of the destination is put back before the
        // next one.
        src.BeginRowAccess();
        dst.BeginRowAccess();
        for (std::int32_t y = 0; y < kSide; ++y) {
            std::memcpy(dst.GetRow(y), src.GetRow(y), static_cast<std::size_t>(src.BytesPerRow()));
            dst.PutRow(y);
        }
        dst.EndRowAccess();
        src.EndRowAccess();
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_RowTransfer24)->Unit(benchmark::kMillisecond);

void BM_GetPutRows24(benchmark::State& state)
{
    TDravinaBitmap& src = source24();
    TDravinaBitmap dst;
    dst.Create(kSide, kSide, 24);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(pictureBytes()));
    dst.Assign(&src, SRCCOPY);  // first touch, untimed
    for (auto _ : state) {
        src.GetRows(buffer.data(), src.BytesPerRow(), false);
        dst.PutRows(buffer.data(), dst.BytesPerRow(), false);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_GetPutRows24)->Unit(benchmark::kMillisecond);

void writeBlock(benchmark::State& state, std::uint8_t mode)
{
    TDravinaBitmap& src = source24();
    platform::MemoryStream stream;
    // Reserved up front with headroom above the raw picture size, so writes in the timed loop
    // should not grow the buffer.
    stream.bytes().reserve(static_cast<std::size_t>(pictureBytes()) + 16);
    src.WriteBlock(stream, mode);  // first touch of the stream's pages, untimed
    for (auto _ : state) {
        // Emptied each pass, so the stream holds one block and "stored" below is the size of a
        // single block. This lets the raw and zlib modes be compared.
        stream.clear();
        src.WriteBlock(stream, mode);
        benchmark::DoNotOptimize(stream.bytes().data());
    }
    state.counters["stored"] = static_cast<double>(stream.bytes().size());
    setBytes(state);
}

void readBlock(benchmark::State& state, std::uint8_t mode)
{
    TDravinaBitmap& src = source24();
    platform::MemoryStream stream;
    // Written once and untimed. Each timed pass rewinds and reads this same block again.
    src.WriteBlock(stream, mode);
    TDravinaBitmap dst;
    dst.Create(kSide, kSide, 24);
    dst.ReadBlock(stream, mode);  // first touch, untimed
    for (auto _ : state) {
        stream.seek(0);
        if (!dst.ReadBlock(stream, mode))
            state.SkipWithError("block did not read back");
    }
    setBytes(state);
}

void BM_WriteBlockMode0(benchmark::State& state) { writeBlock(state, kBlockRaw); }
void BM_ReadBlockMode0(benchmark::State& state) { readBlock(state, kBlockRaw); }
void BM_WriteBlockMode2(benchmark::State& state) { writeBlock(state, kBlockZlib); }
void BM_ReadBlockMode2(benchmark::State& state) { readBlock(state, kBlockZlib); }
BENCHMARK(BM_WriteBlockMode0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBlockMode0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBlockMode2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBlockMode2)->Unit(benchmark::kMillisecond);

void BM_BareZlibCompress(benchmark::State& state)
{
    TDravinaBitmap& src = source24();
    const auto length = static_cast<uLong>(pictureBytes());
    // compressBound is zlib's worst case for this length, so compress always has room for its
    // output.
    std::vector<std::uint8_t> out(compressBound(length));  // zeroed: every page touched
    uLongf produced = 0;
    for (auto _ : state) {
        // Reset every pass because compress overwrites it with the length it produced.
        produced = static_cast<uLongf>(out.size());
        compress(out.data(), &produced, src.GetHandle()->pixels.get(), length);
        benchmark::DoNotOptimize(out.data());
    }
    // The last compressed size, to set beside the "stored" of BM_WriteBlockMode2 for the same
    // buffer.
    state.counters["stored"] = static_cast<double>(produced);
    setBytes(state);
}
BENCHMARK(BM_BareZlibCompress)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
