#pragma once
// A threading run of the older design layout (file versions 1 to 99), which
// carried its yarn's figures itself instead of a yarn index.
//
// Stored as: i32 needle count, i32 colour, f64 count, i32 unused, i32
// filaments, u8 threaded (plus 3 unused bytes up to file version 1), i32
// material x 256 + lustre, and from file version 2 a u8 mark: 32 bytes a
// record up to file version 1, 30 bytes from version 2.

#include "platform/sys/BinaryStream.h"

#include <cstdint>

struct OldWaleState2 {
    std::int32_t Needles = 1;
    std::int32_t Colour = 0xFFFFFF;
    double Count = 40.0;
    std::int32_t Unused = 0;
    std::int32_t Filaments = 20;
    std::uint8_t Threaded = 1;
    std::int32_t MaterialAndLustre = 0;
    std::uint8_t Mark = 0;

    std::uint8_t Material() const { return static_cast<std::uint8_t>(MaterialAndLustre / 256); }
    std::uint8_t Lustre() const { return static_cast<std::uint8_t>(MaterialAndLustre); }
};

inline std::int64_t OldWaleStateSize(int fileVersion) { return fileVersion <= 1 ? 32 : 30; }

bool ReadOldWaleState(OldWaleState2& run, platform::BinaryStream& file, int fileVersion);
