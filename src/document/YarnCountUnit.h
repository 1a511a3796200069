#pragma once
// A yarn count unit in one byte: bits 0-6 the unit number, bit 7 set for the
// indirect (length per weight) systems. Stored as that byte.
//
// The six count systems, by index: 0 Tex and 1 Denier (direct: the higher the
// count, the thicker the yarn), 2 Cotton, 3 Worsted, 4 Y.S.W. and 5 Linen
// (indirect: the higher the count, the finer the yarn).

#include <cstdint>

class YarnCountUnit {
public:
    YarnCountUnit() = default;

    int Unit() const { return Value & 0x7F; }
    bool Indirect() const { return (Value & 0x80) != 0; }
    void SetUnit(int unit) { Value = static_cast<std::uint8_t>((Value & 0x80) | (unit & 0x7F)); }
    void SetIndirect(bool indirect) { Value = static_cast<std::uint8_t>((Value & 0x7F) | (indirect ? 0x80 : 0)); }

    std::uint8_t Value = 0;
};

// The index 0 to 5 of a unit. A direct unit number other than 0 counts as
// Denier, an indirect one above 2 as Linen, so every byte names one system.
int CountUnitIndex(YarnCountUnit unit);

// The diameter in pixels of a yarn drawn at `resolution` pixels per inch:
// sqrt(count) x resolution / k for a direct unit, resolution / (sqrt(count) x
// k) for an indirect one, k the unit's constant (Tex 674.33, Denier 2023.0,
// Cotton 26.95, Worsted 21.3, Y.S.W. 13.5, Linen 16.0). A count of 0 or less
// gives no yarn and a diameter of 0. Millimetres are this x 25.4 / resolution.
double YarnDiameter(std::uint16_t resolution, std::int16_t count, YarnCountUnit unit);
