#pragma once
// The finishing treatment of a design: the method and, per course, which bars
// it acts on. Held by the treatment window; its section of the design file is
// written and read here.

#include "platform/sys/BinaryStream.h"

#include <array>
#include <cstdint>
#include <vector>

class TreatmentData {
public:
    static constexpr std::int32_t kSectionVersion = 4;
    static constexpr int kMethodCount = 3; // none, shearing, loop raising

    using CourseRecord = std::array<std::uint8_t, 6>; // byte j: bar j treated

    // Method 0 and no records.
    void Reset();
    // Appends zero records or drops records from the end.
    void SetCourseCount(std::int32_t count);

    std::int32_t Method = 0;
    std::vector<CourseRecord> Courses;

    // Writes version 4, the method (0 when out of range), n and n records.
    bool WriteSection(platform::BinaryStream& file) const;
    // Reads a section of any stored version; designs of file version 1 to 99
    // hold a block without a version of its own. On failure the data keep
    // what was read.
    bool ReadSection(platform::BinaryStream& file, std::int32_t fileVersion);
};
