#pragma once
// The finishing treatment of a design: the method and, per course, which bars
// it acts on. Held by the treatment window; its section of the design file is
// written and read here. The simulation's treatment renderer keeps its work
// fields here between preparing the stitch grid and painting the finish.
//
// Section, little-endian, no padding:
//   i32 section version (4 when written); i32 method (0 to 2);
//   i32 n; n course records of one byte per bar (1 treated, 0 not).
// Stored versions: 0 or less holds nothing more; 1 the method and four bytes
// nothing reads; 2 and 3 records of 4 and 5 bytes (the bars beyond read as
// 0); 4 or more records of 6 bytes. A design file of the older layout (file
// versions 1 to 99) holds no section version, only the method and the four
// unread bytes.

#include "platform/sys/BinaryStream.h"

#include <array>
#include <cstdint>
#include <vector>

class Tricot;
struct ShearCell;
struct RaiseCell;

class TreatmentData {
public:
    static constexpr std::int32_t kSectionVersion = 4;
    static constexpr std::int32_t kMethodCount = 3; // none, shearing, loop raising
    // Design files from this version on give the section its own version.
    static constexpr std::int32_t kFirstVersionedFileVersion = 100;

    using CourseRecord = std::array<std::uint8_t, 6>; // byte j: bar j treated

    // Method 0 and no records.
    void Reset();
    // Appends zero records or drops records from the end, so the flags of the
    // remaining courses stay.
    void SetCourseCount(std::int32_t count);

    std::int32_t Method = 0;
    std::vector<CourseRecord> Courses;

    // Work fields of the treatment renderer, none of them owned or stored: the
    // back view of the run, its stitch grid, and the cell blocks of the
    // shearing and loop-raising renders (null outside a render).
    std::uint8_t BackView = 0;
    Tricot* Grid = nullptr;
    ShearCell* ShearCells = nullptr;
    RaiseCell* RaiseCells = nullptr;

    // Writes version 4, the method (0 when out of range), n and n records.
    bool WriteSection(platform::BinaryStream& file) const;
    // Reads a section of any stored version, for the design file's own
    // version: the method and records start from Reset, a method outside 0 to
    // 2 is clamped into it. False, with method and records unchanged, when the
    // file ends inside the section or its count is outside 0 to 5,000.
    bool ReadSection(platform::BinaryStream& file, std::int32_t fileVersion);
};
