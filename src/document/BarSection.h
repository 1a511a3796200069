#pragma once
// The bar section of a design file (files of version 100 and above) and the
// threading-run and course-state records inside it.
//
// Bar section, version 4: i32 version, i32 reserved, i32 course count, i32
// threading shift, u8 shown; then five counted lists: chain links (3 x i32
// each), threading-run records, course-state records, raise flags (u8) and
// force flags (u8). Versions 1 to 3 store each course state as a plain i32
// (the applied mm per rack); raise flags exist from version 2, force flags
// from version 3. The repeat-shown flag is not stored.
//
// Threading-run record, version 1: i32 version, i32 yarn index, i32 needle
// count, u8 threaded, u8 mark.
// Course-state record, version 3: i32 version, i32 applied mm per rack, i32
// computed mm per rack (zeroed on reading a version-1 record), i32 run-in
// ratio (from version 3; 100 before).
//
// Readers start from the defaults, read what the stored version has, and fail
// without changing their target on a short or impossible section.

#include "document/Kiv.h"
#include "platform/sys/BinaryStream.h"

inline constexpr std::int32_t kBarSectionVersion = 4;
inline constexpr std::int32_t kWaleStateRecordVersion = 1;
inline constexpr std::int32_t kCourseStateRecordVersion = 3;

// The smallest record a writer of any version produced; counts are checked
// against what is left of the file with them. (Records of version 0 or less
// would hold only their version; no writer made them.)
inline constexpr std::int64_t kMinWaleStateRecordSize = 14;
inline constexpr std::int64_t kMinCourseStateRecordSize = 12;
inline constexpr std::int64_t kMinBarSectionSize = 29;

bool WriteWaleStateRecord(const WaleState& run, platform::BinaryStream& file);
bool ReadWaleStateRecord(WaleState& run, platform::BinaryStream& file);
bool WriteCourseStateRecord(const CourseState2& state, platform::BinaryStream& file);
bool ReadCourseStateRecord(CourseState2& state, platform::BinaryStream& file);

bool WriteBarSection(const Kiv& bar, platform::BinaryStream& file);
// Reads a bar section of a file of version 100 or above into `bar`; the bar's
// lists are replaced, its repeat-shown flag stays. False, with the bar as it
// was, for an older file version (whose bar blocks the layer reader converts)
// and for a section that is cut short or breaks the design's limits.
bool ReadBarSection(Kiv& bar, platform::BinaryStream& file, int fileVersion);

// The part a bar section shares with the older layout's bar block: i32
// reserved, i32 course count, i32 threading shift, u8 shown and the counted
// chain links. False for a short read or a count beyond 5,000.
bool ReadBarLapping(Kiv& bar, platform::BinaryStream& file);

// A counted list is refused when its count is negative, above `limit`, or
// more than the rest of the file can hold at `minRecordSize` bytes a record.
bool ReadListCount(platform::BinaryStream& file, std::int64_t limit, std::int64_t minRecordSize,
                   std::size_t& count);
