#pragma once
// A yarn count unit in one byte: bits 0-6 the unit number, bit 7 set for the
// indirect (length per weight) systems. Stored as that byte.
//
// The six count systems, by index: 0 Tex and 1 Denier (direct: the higher the
// count, the thicker the yarn), 2 Cotton, 3 Worsted, 4 Y.S.W. and 5 Linen
// (indirect: the higher the count, the finer the yarn).

#include <cstdint>
#include <string>

class Yarn;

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
// The unit of an index: 0 Tex 0x00, 1 Denier 0x01, 2 Cotton 0x80, 3 Worsted
// 0x81, 4 Y.S.W. 0x82, any other Linen 0x83.
YarnCountUnit CountUnitCode(int index);
// The name shown for a unit: "Tex", "Denier", "Cotton", "Worsted", "Y.S.W"
// or "Linen". A direct unit number other than 1 is named "Tex" and an
// indirect one other than 1 to 3 "Cotton" (not as CountUnitIndex reads them).
std::string CountUnitName(YarnCountUnit unit);

// A count in another unit, rounded (x + 0.5 cut toward zero). Tex and Denier
// differ by 9; the others go through a table of factors, dividing where a
// direct unit meets an indirect one. A count into Tex from an indirect unit
// goes through whole denier, and so does one out of Tex into an indirect unit.
// The same unit gives the rounded count. A count of 0 or less, or one whose
// result does not fit 32 bits, gives 0.
std::int32_t ConvertYarnCount(double count, YarnCountUnit from, YarnCountUnit to);

// A design yarn's count in denier, the one figure that weights, reports,
// costs and the stitch model's yarn thickness use. A yarn typed in the yarn
// list holds denier and is returned as it is; a yarn taken from a designed
// yarn holds its count in the designed yarn's own unit, which is converted
// (ConvertYarnCount, so rounded, and 0 for a count that does not convert).
double YarnCountInDenier(const Yarn& yarn);

// The diameter in pixels of a yarn drawn at `resolution` pixels per inch:
// sqrt(count) x resolution / k for a direct unit, resolution / (sqrt(count) x
// k) for an indirect one, k the unit's constant (Tex 674.33, Denier 2023.0,
// Cotton 26.95, Worsted 21.3, Y.S.W. 13.5, Linen 16.0). A count of 0 or less
// gives no yarn and a diameter of 0. Millimetres are this x 25.4 / resolution.
double YarnDiameter(std::uint16_t resolution, std::int32_t count, YarnCountUnit unit);

// Euclid on the absolute values; the divisor of 0 and b is |b|.
std::int32_t GreatestCommonDivisor(std::int32_t a, std::int32_t b);
// a x b / GreatestCommonDivisor(a, b) for twist periods in pixels: 0 when
// either is 0 or when the multiple does not fit 32 bits.
std::int32_t LeastCommonMultiple(std::int32_t a, std::int32_t b);
// |a - b| <= tolerance.
bool IsWithinTolerance(std::int32_t tolerance, std::int32_t a, std::int32_t b);
