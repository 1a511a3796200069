#pragma once
// The design header section of a design file, version 2: i32 version; from
// version 1 the texts path, spare and (from version 2) fabric code, then the
// first remark line; i32 bar count, i32 course count, i32 gauge, f64 course
// density, f64 width. The needle number is an environment setting and is not
// stored.

#include "document/MainData.h"
#include "platform/sys/BinaryStream.h"

inline constexpr std::int32_t kMainDataSectionVersion = 2;
// The header's texts come back with at most this many bytes; a longer stored
// text (a deep path can be longer) is read whole and cut.
inline constexpr std::size_t kMainDataTextLimit = 255;

bool WriteMainDataSection(const MainData& header, platform::BinaryStream& file);
// Resets the header (which reads Environment.ini), then reads what the stored
// version has; afterwards the version is the newest. False on a short read, a
// version newer than this program writes, or a bar count outside 1 to 6 or a
// course count outside 0 to 5,000; the header then keeps what was read.
bool ReadMainDataSection(MainData& header, platform::BinaryStream& file);

// Whether the bar and course counts are ones the design can hold. A course
// count of 0 is what the course field accepts, so it is kept readable.
bool MainDataCountsValid(std::int32_t bars, std::int32_t courses);
