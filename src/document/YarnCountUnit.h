#pragma once
// A yarn count unit in one byte: bits 0-6 the unit number, bit 7 set for the
// indirect (length per weight) systems. Stored as that byte.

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
