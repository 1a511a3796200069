#pragma once
// TVBitmap: a raw, zeroed block of pixels with a row stride, for 1-bit masks.
// Row y starts at Bits + y * Stride; pixel x of a 1-bit row is in byte x / 8
// under the mask 128 >> (x % 8). The block is plain heap memory: Lock gives
// its address and Unlock forgets it again.

#include <cstdint>
#include <cstdlib>
#include <memory>

class TVBitmap {
public:
    TVBitmap() = default;
    ~TVBitmap() { Free(); }
    TVBitmap(const TVBitmap&) = delete;
    TVBitmap& operator=(const TVBitmap&) = delete;

    struct FreeBlock {
        void operator()(void* p) const { std::free(p); }
    };

    std::unique_ptr<std::uint8_t[], FreeBlock> Memory;
    std::uint8_t* Bits = nullptr;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint16_t BitsPerPixel = 0;
    std::int32_t Stride = 0;

    // True when the zeroed block of Stride x height bytes was allocated.
    bool Create(std::int32_t width, std::int32_t height, int bitsPerPixel);
    std::uint8_t* Lock();
    void Unlock() { Bits = nullptr; }
    void Free();
    // Sets every byte of the block; it must be locked.
    void Fill(std::uint8_t value);
    std::uint8_t* ScanLine(std::int32_t y) { return Bits + std::int64_t(y) * Stride; }
};
