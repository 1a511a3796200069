#pragma once
// The design chart's settings as a design file keeps them: the chart's
// background, the EL page of the lapping editor (its mode, and per bar the EL
// text, its expansion, its course total and the applied flag), which bars the
// chart draws and which with their whole threading repeat, and the zoom.
// The chart window holds one; its section of the design file is written and
// read here.
//
// Section layout (little-endian, no gaps), written as version 6:
//   i32 version
//   i32 background                     from version 1
//   u8 EL mode                         from version 2
//   N x (EL text, expansion, total)    from version 2, each a design-file text
//   N x u8 EL applied flag             from version 3
//   N x u8 overlap flag                from version 4
//   N x u8 repeat flag                 from version 4
//   i32 zoom                           from version 5
// N is 6 in version 6 and 5 before it. Slot j always belongs to bar index j,
// whatever the bar numbering.

#include "platform/sys/BinaryStream.h"

#include <array>
#include <cstdint>
#include <string>

class DesignChartData {
public:
    static constexpr std::int32_t kSectionVersion = 6;
    static constexpr int kSlots = 6;
    static constexpr int kBackgrounds = 3; // 0 black, 1 grey, 2 white point paper

    DesignChartData();

    std::int32_t Background = 0;
    std::uint8_t ELMode = 0;
    std::array<std::string, kSlots> ELTexts;
    std::array<std::string, kSlots> ELDecoded;
    std::array<std::string, kSlots> ELTotals;
    std::array<std::uint8_t, kSlots> ELApply{};
    std::array<std::uint8_t, kSlots> Overlap{1}; // as at start-up: bar 1 drawn
    std::array<std::uint8_t, kSlots> Repeat{};
    std::int32_t Zoom = 4; // 1 (X 1/4), 2 (X 1/2) or 4 (X 1)

    static bool IsZoom(std::int32_t zoom) { return zoom == 1 || zoom == 2 || zoom == 4; }

    // Empties the EL page: mode off, no texts, every total "0", no layer
    // applied (an applied flag names a text that is gone).
    void ClearEL();

    // Writes version 6; a background outside the three is written as 0.
    bool WriteSection(platform::BinaryStream& file) const;
    // Reads a section of any version 0 to 6. The EL page is cleared and then
    // read; the other fields a version lacks keep their values, and of each
    // group of flags stored with five slots the sixth is cleared. A stored
    // background outside the three reads as 0 (what the next save writes) and
    // a zoom other than 1, 2 or 4 leaves the zoom as it was. False on a
    // short read or a newer version; the data then stay as they were.
    bool ReadSection(platform::BinaryStream& file);
};
