#pragma once
// Layer stacks in files. A stack has no magic number and no version of its
// own: it is written at the position of an open stream and read back from
// there, so it can be one section of a larger file. Little-endian, no gaps:
//
//   u32 count            number of layer records, 1 to 99
//   u32 current          index of the current layer, below count
//   count records, bottom layer first:
//     u32 n, n bytes     the layer's name, no terminator
//     u8 visible         1 shown, 0 hidden
//     u8 has mask        0 for the bottom layer, 1 for every other one
//     u32 width, u32 height
//     u8 bits            8 (8-bit picture and mask) or 24 (24-bit picture,
//                        1-bit mask); the low byte of the picture's depth
//     picture rows       a mode-2 compressed block: the rows from the top,
//                        each padded to a multiple of 4 bytes
//     mask rows          present when has mask says so: a mode-2 block of
//                        the mask's rows (1-bit rows hold the leftmost
//                        pixel in the most significant bit)
//
// The palette of an 8-bit stack is not stored: the reader gives the pictures
// the view's palette. Selection regions are not stored either.
//
// The reader takes nothing on trust: counts, index, name length, sizes and
// depths are checked against the limits below and against what the stream
// still holds before anything is allocated, every record must keep the
// stack's rules (one size and depth for all layers, a mask on every layer but
// the bottom one), and the stack is read into a list of its own, so a view
// takes it over only when all of it was read.

#include <cstdint>

inline constexpr std::uint32_t kMaxLayerNameLength = 1024;
inline constexpr std::int32_t kMaxLayerSide = 65536;
inline constexpr std::int64_t kMaxLayerPixels = std::int64_t(1) << 27;
// The whole stack is held in memory before a view takes it over: the count
// times the bottom layer's size (every layer has that size) may not pass this,
// about 800 MB of 24-bit pictures and their masks. It is checked from the
// stack's count and the bottom layer's header, before any layer is allocated.
inline constexpr std::int64_t kMaxStackPixels = std::int64_t(1) << 28;

// Why a stack could not be read.
enum class LayerFileStatus {
    Ok,
    Truncated,   // a field or block ends past the end of the stream
    BadCount,    // no layers or more than 99
    BadCurrent,  // the current index is not below the count
    BadName,     // a name longer than kMaxLayerNameLength
    BadFlags,    // a has-mask byte other than 0 or 1, or one that breaks the
                 // rule that only the bottom layer has no mask
    BadSize,     // a side below 1 or beyond the limits, or a size other than
                 // the first layer's
    TooLarge,    // the count times the layers' size passes kMaxStackPixels
    BadDepth,    // bits other than 8 or 24, or a depth other than the first layer's
    BadPixels,   // a block that does not hold the rows it should
    NoMemory,    // a picture could not be made
};
