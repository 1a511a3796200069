#pragma once
// Yarn records and yarn files (.yn).
//
// A yarn record stores one Yarn. It sits inside the layer section of a design
// file and of every undo snapshot, and alone in a yarn file, which holds one
// record from its first byte. Writers write version 4; the reader takes
// versions 1 to 4:
//   4  the full record
//   3  no resolution, count-unit and material bytes after the diameter
//   2  as 3, and no material and lustre texts at the end
//   1  as 2, and neither name nor code at the start, no list value
// A yarn text is an i32 length and that many bytes, no terminating zero.

#include "document/Yarn.h"
#include "platform/sys/BinaryStream.h"

#include <string>

inline constexpr std::int32_t kYarnRecordVersion = 4;

// Writes a version-4 record at the stream's position; false when a write failed.
bool WriteYarnRecord(const Yarn& yarn, platform::BinaryStream& file);
// Reads a record of version 1 to 4 into an existing yarn. A record of version 0
// or less holds nothing more and leaves the yarn as it was. A record that is
// cut short or cannot be right (a negative text length, a picture size that is
// not a whole number of 100-row columns or runs past the end) fails and leaves
// the yarn as it was; the stream position is then undefined. A fixed text of
// more than 255 characters keeps its first 255.
bool ReadYarnRecord(Yarn& yarn, platform::BinaryStream& file);

// A yarn file is written to a temporary file and renamed over `path` only when
// complete.
bool SaveYarnFile(const std::string& path, const Yarn& yarn);
bool LoadYarnFile(const std::string& path, Yarn& yarn);
