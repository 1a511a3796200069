#pragma once
// The finishing treatment of a design: the method and, per course, which bars
// it acts on. Held by the treatment window; its section of the design file is
// written and read here, and the window's course edits are the functions
// below.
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
#include <string>
#include <vector>

class TreatmentData {
public:
    static constexpr std::int32_t kSectionVersion = 4;
    static constexpr std::int32_t kMethodCount = 3; // none, shearing, loop raising
    // Design files from this version on give the section its own version.
    static constexpr std::int32_t kFirstVersionedFileVersion = 100;

    using CourseRecord = std::array<std::uint8_t, 6>; // byte j: bar j treated

    // Method 0 and no records.
    void Reset();
    // Whether the method is one of the window's items (none, shearing, loop
    // raising).
    bool MethodListed() const { return Method >= 0 && Method < kMethodCount; }
    // Appends zero records or drops records from the end, so the flags of the
    // remaining courses stay.
    void SetCourseCount(std::int32_t count);

    std::int32_t Method = 0; // as stored, also outside the window's items
    std::vector<CourseRecord> Courses;

    // The flag of a bar (0 to 5) in a course (a record index, 0-based). A
    // course or bar outside the records reads as untreated and is not changed.
    bool Treated(std::int32_t course, std::int32_t bar) const;
    void SetTreated(std::int32_t course, std::int32_t bar, bool treated);
    void ToggleTreated(std::int32_t course, std::int32_t bar);
    // Every course takes the opposite of the first course's flag of the bar
    // (of an unmarked bar without records): a first press marks every course,
    // a second clears them all.
    void CheckAll(std::int32_t bar);

    // Writes version 4, the method (0 when out of range), n and n records.
    bool WriteSection(platform::BinaryStream& file) const;
    // Reads a section of any stored version, for the design file's own
    // version: the method and records start from Reset. A method outside 0 to
    // 2 is kept as stored: the window then shows no method, the simulation
    // applies no finish for it and it is written back as 0. False, with
    // method and records unchanged, when the file ends inside the section or
    // its count is outside 0 to 5,000.
    bool ReadSection(platform::BinaryStream& file, std::int32_t fileVersion);
};

class KivLayer;

// The course count the records follow: that of the bar (the current one),
// else the design's; 0 without bars.
std::int32_t TreatmentCourseCount(const KivLayer& layer, std::int32_t bar);

// What a typed course entry gives: marked for exactly "0", "O" or "o" (the
// grid shows a mark as "O"), cleared for any other text.
bool TreatmentEntryMarks(const std::string& text);

// The rows of the course grid for a number of records, the header row
// included: 30 up to 20 records, else 10 more than the records.
std::int32_t TreatmentGridRows(std::size_t records);
